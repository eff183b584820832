// The drive, folder and file lists of the operation window (Drive1, Dir1, File1), after the classic
// list boxes: the form wires them to follow each other through their change signals.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QString>

namespace talmo {

// The file lists' pattern of the pictures TALMO shows: the five kinds of old (JPG, BMP, ICO, GIF,
// WMF) and today's photo formats (.jpeg/.jpe, PNG, WebP, TIFF, HEIC/HEIF, AVIF).
QString picturePattern();

// A file-list pattern such as "*.jpg;*.bmp" ("*.*" is every file), matched on a file's shown
// name with letter case ignored.
class FilePattern {
public:
    explicit FilePattern(const QString &pattern);
    bool matches(const QString &shownName) const;

private:
    QList<QRegularExpression> wildcards_;
};

// The names a file list with this pattern shows of names (a folder's files), in its order: by
// shown name as people sort them.
QStringList listedFiles(const QStringList &names, const QString &pattern);

// Whether the folder and file lists can show path: a folder we may list and enter. Paths are
// held as platform/filenames.h holds them (bytes that are not UTF-8 kept).
bool isListableFolder(const QString &path);

// The mounted file systems: "/" first, then the real volumes (removable media, other disks);
// on Windows the drive letters ("C:").
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    QString drive() const; // the chosen volume's root: "/", "/media/usb", "C:"
    // Chooses the volume whose root is the given text or the longest root above the given path.
    bool setDrive(const QString &driveOrPath);
    void refresh(); // reads the volumes again, keeping the choice where it still exists

signals:
    void driveChanged();

protected:
    void showPopup() override;
};

// The folders from the root down to the current one (open), then the current one's subfolders
// (closed), each a step further in. Double-click or Enter opens an entry; an entry that can't be
// opened (deleted, or not ours to read) leaves the list as it is and is reported by openFailed.
// Entries show their names as displayFileName gives them.
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    QString path() const; // absolute, no trailing "/" except for the root
    bool setPath(const QString &path); // false, and nothing changes, for a folder it can't read
    QString entryPath(int row) const; // the folder an entry stands for
    int currentFolderRow() const; // the entry of path() itself

signals:
    void pathChanged();
    void openFailed(const QString &folder);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void open(int row);

    QString path_;
};

// The files of one folder that match a pattern such as "*.jpg;*.bmp" (letter case ignored),
// sorted by their shown names; extended selection. Every file is listed whatever the bytes of
// its name: an entry shows displayFileName of the name, and fileName gives the name that maps
// back to the real bytes (the one to open the file by).
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    QString path() const;
    bool setPath(const QString &path); // false, and nothing changes, for a folder it can't read
    QString pattern() const;
    void setPattern(const QString &pattern);
    int listCount() const;
    QString fileName(int i) const; // empty outside 0..listCount() - 1
    bool isSelected(int i) const;
    void setSelected(int i, bool selected);
    void refresh(); // reads the folder again, keeping the selection of files still there

signals:
    void pathChanged();

private:
    void fill(const QStringList &names);

    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace talmo
