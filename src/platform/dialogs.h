// Message boxes, the folder browser and modal windows go through this one interface: the program
// uses the Qt one, tests a scripted one.
#pragma once

#include <QString>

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
};

class QtDialogs : public Dialogs {
public:
    int message(const QString &text, Buttons buttons, const QString &title) override;
    QString browseFolder(const QString &title) override;
    void showModal(QWidget *window) override;
};

// The program's own title, the caption of message boxes that name none.
inline const QString kAppTitle = QStringLiteral("TALMO");
// The caption of the program's own messages.
inline const QString kMessageTitle = QStringLiteral("メッセージ");

} // namespace talmo
