/*
 * Provides the drive, folder and file list widgets on top of the byte-keeping names of
 * platform/filenames.h. DirList and FileList pass every path through readableFolder before taking
 * it, so a refused path leaves path_ and the rows as they were. DirList rebuilds all its rows in
 * fill from the text chain of parent folders plus the sorted subfolders, storing each row's held
 * path under kPathRole and its depth under kDepthRole for IndentDelegate to shift. FileList shows
 * displayFileName of each name, keeps the held name under kPathRole, takes its rows and their
 * order from listedFiles, and carries the selection across a refill by held name.
 */
#include "platform/filelists.h"

#include "platform/filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace talmo {

namespace {

// ---- shared helpers ---------------------------------------------------------------------------

// An absolute, clean folder path ("/" for the root, no trailing "/" otherwise), or empty text
// when it is no folder we can list.
QString readableFolder(const QString &path)
{
    // Blank text is refused here; otherwise the relative-path step below would turn it into the
    // current folder.
    if (path.trimmed().isEmpty())
        return QString();
    QString wanted = QDir::fromNativeSeparators(path);
#ifdef Q_OS_WIN
    // Only on Windows: a bare drive such as "C:" gets a slash so it is taken as that drive's root.
    if (wanted.size() == 2 && wanted.at(1) == QLatin1Char(':')) // "C:" is the drive's root
        wanted += QLatin1Char('/');
#endif
    // Resolved against currentFolder() rather than QDir::currentPath(), so raw bytes in the
    // working folder's name stay in the held text.
    if (QDir::isRelativePath(wanted))
        wanted = currentFolder() + QLatin1Char('/') + wanted;
    // For example "/home/user/../pics/" becomes "/home/pics": "." and ".." steps and doubled or
    // trailing slashes are removed.
    QString folder = QDir::cleanPath(wanted);
    const FileFacts facts = fileFacts(folder);
    // A file, a missing path or a folder that fails fileFacts' open test gives empty text, which
    // every caller treats as refusal.
    if (!facts.isDir || !facts.readable)
        return QString();
    return folder;
}

// ---- folders ----------------------------------------------------------------------------------

constexpr int kPathRole = Qt::UserRole;
// Only DirList::fill stores a depth; a row without one reads 0 and is drawn unshifted.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentStep = 12; // pixels per level

// Moves each entry right by its depth, as the classic folder list draws its tree.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate draws icon and text inside the narrowed rectangle, so the whole entry
    // moves right.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        shifted.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    // Widened by the same amount so the view's scrolling reaches the end of a deep entry's text.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    // Depth 3, for example, gives 3 * 12 = 36 pixels.
    static int indent(const QModelIndex &index) { return index.data(kDepthRole).toInt() * kIndentStep; }
};

// "/", "/home", "/home/user" for "/home/user" ("C:/", "C:/Photos" on Windows). Worked out on the
// text alone: a folder's name need not be text the file system calls can take back.
QStringList folderChain(const QString &path)
{
    QStringList chain;
    QString folder = path;
    // For "/home/user": the slash is at 5, so the parent is "/home"; its slash is at 0, so the
    // parent is "/", which ends the loop. Prepending gives "/", "/home", "/home/user".
    for (;;) {
        chain.prepend(folder);
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        const bool driveRoot = folder.size() == 3 && folder.at(1) == QLatin1Char(':');
        // Text without any slash is returned alone; "/" and a three-character drive root such as
        // "C:/" end the chain.
        if (slash < 0 || folder == QLatin1String("/") || driveRoot)
            break;
        // A parent that is a root keeps its slash: "C:/Photos" has its slash at 2 after a colon,
        // so the parent is "C:/" and not "C:".
        const bool parentIsRoot = slash == 0 || (slash == 2 && folder.at(1) == QLatin1Char(':'));
        folder = folder.left(parentIsRoot ? slash + 1 : slash);
    }
    return chain;
}

QString folderLabel(const QString &folder)
{
    // For "/" or "C:/" nothing follows the last slash, so the root is shown as a whole, in native
    // separators ("C:\").
    const QString name = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
    // the root shows itself
    return name.isEmpty() ? QDir::toNativeSeparators(folder) : displayFileName(name);
}

} // namespace

bool isListableFolder(const QString &path)
{
    // Runs the same test setPath uses, without touching any list.
    return !readableFolder(path).isEmpty();
}

// ---- DirList ----------------------------------------------------------------------------------

DirList::DirList(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // open ignores a row that holds no path, so a double-click that reaches no entry does nothing.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { open(row(item)); });
    // When the current folder can't be read, setPath refuses it and the list starts empty with an
    // empty path().
    setPath(currentFolder());
}

QString DirList::path() const
{
    return path_;
}

bool DirList::setPath(const QString &path)
{
    const QString folder = readableFolder(path);
    if (folder.isEmpty())
        return false;
    // Worked out before path_ is overwritten; fill runs even when the folder is the same, so
    // setting the same path reads its subfolders again.
    const bool changed = folder != path_;
    path_ = folder;
    fill();
    if (changed)
        emit pathChanged();
    return true;
}

QString DirList::entryPath(int row) const
{
    const QListWidgetItem *entry = item(row);
    return entry ? entry->data(kPathRole).toString() : QString();
}

int DirList::currentFolderRow() const
{
    // The chain rows come first, one per folder from the root down, so the current folder is the
    // last of them: "/home/user" gives three chain rows and row 2.
    return int(folderChain(path_).size()) - 1;
}

void DirList::fill()
{
    clear();
    const QStringList chain = folderChain(path_);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [this](const QIcon &icon, const QString &folder, int depth) {
        auto *entry = new QListWidgetItem(icon, folderLabel(folder), this);
        entry->setData(kPathRole, folder);
        entry->setData(kDepthRole, depth);
    };
    // Chain rows take depths 0 to n - 1 and every subfolder takes depth n, one step further in
    // than the open folder.
    for (int depth = 0; depth < chain.size(); ++depth)
        add(openIcon, chain.at(depth), depth);

    // Hidden (dot) folders are left out, as QDir does by default.
    QStringList subfolders = folderEntries(path_, EntryKind::Folders);
    // Sorted by the shown form, so a name with raw bytes sits where its displayed text falls.
    std::sort(subfolders.begin(), subfolders.end(),
              [](const QString &a, const QString &b) { return lessByName(displayFileName(a), displayFileName(b)); });
    // Avoids a doubled slash under the root: "/" plus "etc" gives "/etc", while "/home" gives
    // "/home/etc".
    const QString prefix = path_.endsWith(QLatin1Char('/')) ? path_ : path_ + QLatin1Char('/');
    for (const QString &name : subfolders)
        add(closedIcon, prefix + name, int(chain.size()));
    setCurrentRow(currentFolderRow());
}

void DirList::open(int row)
{
    // An out-of-range row, such as -1 from currentRow() with nothing current, gives empty text and
    // is ignored.
    const QString folder = entryPath(row);
    if (folder.isEmpty())
        return;
    // Taken before setPath, which emits pathChanged only when the folder text changes.
    const bool same = folder == path_;
    if (!setPath(folder)) {
        // The list stays as it is, and so does its highlight: on the folder it shows, not on
        // the one refused.
        setCurrentRow(currentFolderRow());
        emit openFailed(folder);
    } else if (same)
        emit pathChanged(); // the folder opened again: whoever follows it reads it afresh
}

void DirList::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and the keypad Enter open the current row and are not passed on;
    // every other key gets the list's usual handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- FileList ---------------------------------------------------------------------------------

QString picturePattern()
{
    return QStringLiteral("*.jpg;*.jpeg;*.jpe;*.bmp;*.ico;*.gif;*.wmf;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif");
}

FilePattern::FilePattern(const QString &pattern)
{
    for (const QString &part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "*.*" becomes "*" so names without a dot still match, as the wildcard "*.*" would need
        // one; each part is trimmed, so "*.jpg; *.png" works too.
        const QString glob = part.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : part.trimmed();
        if (!glob.isEmpty())
            wildcards_.append(QRegularExpression::fromWildcard(glob, Qt::CaseInsensitive));
    }
}

bool FilePattern::matches(const QString &shownName) const
{
    // The converted wildcards are anchored, so a part must cover the whole shown name; an empty
    // pattern has no parts and matches nothing.
    return std::any_of(wildcards_.cbegin(), wildcards_.cend(),
                       [&shownName](const QRegularExpression &w) { return w.match(shownName).hasMatch(); });
}

FileList::FileList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setPath(currentFolder());
}

QString FileList::path() const
{
    return path_;
}

bool FileList::setPath(const QString &path)
{
    const QString folder = readableFolder(path);
    if (folder.isEmpty())
        return false;
    // A folder that passes readableFolder but can't be listed is refused too, leaving the old rows
    // and path in place.
    bool listed = false;
    QStringList names = folderEntries(folder, EntryKind::Files, &listed);
    if (!listed)
        return false;
    const bool changed = folder != path_;
    path_ = folder;
    // Clearing first leaves fill no selection to carry over, so only a refill of the same folder
    // keeps its selection.
    if (changed)
        clear(); // a new folder starts with nothing selected
    fill(names);
    if (changed)
        emit pathChanged();
    return true;
}

QString FileList::pattern() const
{
    return pattern_;
}

void FileList::setPattern(const QString &pattern)
{
    pattern_ = pattern;
    // refresh passes no ok pointer, so a folder that can no longer be listed leaves an empty list
    // rather than the old rows.
    refresh();
}

int FileList::listCount() const
{
    return count();
}

QString FileList::fileName(int i) const
{
    const QListWidgetItem *entry = item(i);
    return entry ? entry->data(kPathRole).toString() : QString();
}

bool FileList::isSelected(int i) const
{
    const QListWidgetItem *entry = item(i);
    return entry && entry->isSelected();
}

void FileList::setSelected(int i, bool selected)
{
    if (QListWidgetItem *entry = item(i))
        entry->setSelected(selected);
}

void FileList::refresh()
{
    fill(folderEntries(path_, EntryKind::Files));
}

QStringList listedFiles(const QStringList &names, const QString &pattern)
{
    const FilePattern wanted(pattern);
    struct Entry {
        QString name, shown;
    };
    // Held and shown forms are kept together so matching and sorting use the shown one and the
    // result returns the held one.
    std::vector<Entry> entries;
    for (const QString &name : names) {
        // The pattern is matched on the shown name: the held one may not be valid UTF-16, which
        // the expression engine refuses, and the type ending is the same in both.
        const QString shown = displayFileName(name);
        if (wanted.matches(shown))
            entries.push_back({name, shown});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // Ties in the shown form (two different raw-byte names that both show U+FFFD in the same
        // places) fall back to the held text, so the order does not depend on the listing order.
        return a.shown != b.shown ? lessByName(a.shown, b.shown) : a.name < b.name;
    });
    QStringList listed;
    for (const Entry &e : entries)
        listed << e.name;
    return listed;
}

void FileList::fill(const QStringList &names)
{
    // Collected before clear(), which deletes the items; a file stays selected only when its held
    // name is listed again.
    QSet<QString> selected;
    for (const QListWidgetItem *entry : selectedItems())
        selected.insert(entry->data(kPathRole).toString());
    clear();
    for (const QString &name : listedFiles(names, pattern_)) {
        auto *item = new QListWidgetItem(displayFileName(name), this);
        item->setData(kPathRole, name);
        item->setSelected(selected.contains(name));
    }
}

} // namespace talmo
