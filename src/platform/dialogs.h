// Message boxes, the folder browser and modal windows go through this one interface: the program
// uses the Qt one, tests a scripted one.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace talmo {

class Dialogs {
public:
    enum Buttons { OkOnly, OkCancel, YesNo };
    enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

    virtual ~Dialogs() = default;
    // Shows text (always plain text) with the given title; returns Ok or Cancel (Yes or No for a
    // question asked with YesNo).
    virtual int message(const QString &text, Buttons buttons, const QString &title) = 0;
    // A modal folder browser titled title; the chosen folder's path, or empty text on cancel.
    virtual QString browseFolder(const QString &title) = 0;
    // Shows window modally and returns when it has been hidden or closed.
    virtual void showModal(QWidget *window) = 0;
    // A modal question for the file to save to, or the file to open, titled title, showing the
    // files that filter names ("組写真ファイル (*.talmo)") in folder first. The chosen path, or
    // empty text on cancel; with no one to ask, the answer is cancel.
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &folder);
    virtual QString openFileName(const QString &title, const QString &filter, const QString &folder);
};

class QtDialogs : public Dialogs {
public:
    int message(const QString &text, Buttons buttons, const QString &title) override;
    QString browseFolder(const QString &title) override;
    void showModal(QWidget *window) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &folder) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder) override;
};

// A message that lists files (or files with reasons) under its first line: at most 20 of them,
// then "ほか N 件" for the rest.
QString listingMessage(const QString &head, const QStringList &items);

// The program's own title, the caption of message boxes that name none.
inline const QString kAppTitle = QStringLiteral("TALMO");
// The caption of the program's own messages.
inline const QString kMessageTitle = QStringLiteral("メッセージ");

} // namespace talmo
