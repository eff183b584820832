/*
 * Holds file names as QString that maps one to one onto their bytes: fileNameFromBytes keeps valid
 * UTF-8 as characters and turns every other byte b into U+DC00 + b, fileNameToBytes reverses it,
 * and isRawByteChar tells such characters from halves of real surrogate pairs. On Unix every path
 * goes to the system through systemPath and fileNameToBytes, and names from readdir or getcwd come
 * back through fileNameFromBytes; other platforms use QDir and QFileInfo on the text as it is.
 * displayFileName makes the text to show, decoding each path part on its own. fileFacts,
 * folderEntries and openForReading follow symbolic links and check an entry's type before use.
 */
#include "platform/filenames.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <functional>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace talmo {

namespace {

// Byte 0x82, for example, is held as U+DC82; only 0x80 to 0xFF are ever held this way, since lower
// bytes are plain ASCII.
constexpr char16_t kRawBase = 0xDC00; // a byte b that is not UTF-8 is held as kRawBase + b

bool isRawByteChar(const QString &s, qsizetype i)
{
    const char16_t u = s[i].unicode();
    // A low surrogate right after a high one is the second half of a real character, not a raw
    // byte.
    return u >= kRawBase + 0x80 && u <= kRawBase + 0xFF && !(i > 0 && s[i - 1].isHighSurrogate());
}

void appendUtf8(QByteArray &out, char32_t cp)
{
    // One code point as one to four bytes: U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at bytes[i] and its code point, or 0 when the byte
// starts none (overlong forms, surrogates and values past U+10FFFF are not valid).
int utf8Sequence(const QByteArray &bytes, qsizetype i, char32_t *cp)
{
    const uchar c = uchar(bytes[i]);
    int len = 0;
    char32_t value = 0, least = 0;
    // 0xC0 and 0xC1 could only start overlong two-byte forms and 0xF5 and up only values past
    // U+10FFFF, so they and the continuation bytes 0x80 to 0xBF leave len at 0.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, value = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, value = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, value = c & 0x07, least = 0x10000;
    }
    // A sequence cut short by the end of the bytes is not valid.
    if (len == 0 || i + len > bytes.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const uchar t = uchar(bytes[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (t & 0x3F);
    }
    // least rejects overlong forms: E0 80 80 decodes to 0, below 0x800. ED A0 80 decodes to
    // 0xD800, a surrogate, and is rejected too.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *cp = value;
    return len;
}

QString displayPart(const QString &part)
{
    // Plain parts are returned unchanged; only a part with raw bytes is read again.
    if (!hasRawBytes(part))
        return part;
    QString text;
    // The part's exact bytes are tried as cp932 as a whole.
    if (decodeCp932Exactly(fileNameToBytes(part), &text))
        return text;
    QString shown = part;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isRawByteChar(shown, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

#ifdef Q_OS_UNIX
// The bytes to hand to the system; false for a path that can't be one (empty, or holding NUL).
bool systemPath(const QString &path, QByteArray *bytes)
{
    *bytes = fileNameToBytes(path);
    // Empty text gives no bytes, and a NUL would end the C string early and name a different path.
    return !bytes->isEmpty() && !bytes->contains('\0');
}

bool isVisibleEntry(const char *name)
{
    // A leading dot counts as hidden, which also drops "." and "..".
    return name[0] != '.';
}

// Calls each(folder's descriptor, entry) for every entry of the folder, "." and ".." included;
// false when the folder can't be listed.
bool forEachEntry(const QString &folder, const std::function<void(int, const dirent *)> &each)
{
    QByteArray bytes;
    DIR *dir = systemPath(folder, &bytes) ? ::opendir(bytes.constData()) : nullptr;
    if (!dir)
        return false;
    // Handed to each so entries can be looked up with fstatat relative to the open folder, without
    // building full paths.
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir))
        each(dirFd, entry);
    ::closedir(dir);
    return true;
}
#endif

// Every name in the folder but "." and "..", hidden ones included.
QStringList allEntries(const QString &folder, bool *ok)
{
    QStringList names;
#ifdef Q_OS_UNIX
    const bool listed = forEachEntry(folder, [&names](int, const dirent *entry) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << fileNameFromBytes(name);
    });
    if (ok)
        *ok = listed;
#else
    const QDir dir(folder);
    if (ok)
        *ok = dir.isReadable();
    // Other platforms: Hidden and System are asked for so the names match the Unix branch, which
    // keeps every entry.
    names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
#endif
    return names;
}

} // namespace

QString fileNameFromBytes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // "a", E3 81 82, 82 gives "a", U+3042 and U+DC82: the three-byte sequence decodes to (3 << 6 |
    // 1) << 6 | 2 = 0x3042, and the lone 0x82 is a raw byte.
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        char32_t cp = 0;
        if (c < 0x80) {
            out += QChar(char16_t(c));
            ++i;
        } else if (const int len = utf8Sequence(bytes, i, &cp)) {
            // Code points above U+FFFF take two UTF-16 units, a high surrogate then a low one.
            if (cp >= 0x10000) {
                out += QChar(QChar::highSurrogate(cp));
                out += QChar(QChar::lowSurrogate(cp));
            } else {
                out += QChar(char16_t(cp));
            }
            i += len;
        } else {
            out += QChar(char16_t(kRawBase + c));
            ++i;
        }
    }
    return out;
}

QByteArray fileNameToBytes(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // A real surrogate pair is written as one four-byte sequence of its code point, the
        // inverse of the pair made when decoding.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, name[i + 1]));
            ++i;
        } else if (isRawByteChar(name, i)) {
            // A raw-byte character goes back to its single byte: U+DC82 gives 0x82.
            out += char(c.unicode() - kRawBase);
        } else if (c.isSurrogate()) {
            appendUtf8(out, QChar::ReplacementCharacter); // no byte form: never made by fileNameFromBytes
        } else {
            appendUtf8(out, c.unicode());
        }
    }
    return out;
}

bool hasRawBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isRawByteChar(name, i))
            return true;
    return false;
}

QString displayFileName(const QString &nameOrPath)
{
    if (!hasRawBytes(nameOrPath))
        return nameOrPath;
    // Each folder along the path may come from elsewhere: each is read on its own.
    QStringList parts = nameOrPath.split(u'/');
    for (QString &part : parts)
        part = displayPart(part);
    return parts.join(u'/');
}

bool openForReading(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    QByteArray bytes;
    if (!systemPath(path, &bytes))
        return false;
    // Not blocking on open: a pipe of that name would wait for a writer.
    const int fd = ::open(bytes.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The check is made on the opened descriptor, so it is the object that was opened that must be
    // a regular file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile takes the descriptor and closes it on close; when open fails
    // it is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

FileFacts fileFacts(const QString &path)
{
    // On any failure the defaults come back: nothing exists, size 0, no time.
    FileFacts facts;
#ifdef Q_OS_UNIX
    QByteArray bytes;
    struct stat st;
    if (!systemPath(path, &bytes) || ::stat(bytes.constData(), &st) != 0)
        return facts;
    facts.exists = true;
    facts.isFile = S_ISREG(st.st_mode);
    facts.isDir = S_ISDIR(st.st_mode);
    // A folder needs read and search permission to be both listed and entered; a file needs only
    // read.
    facts.readable = ::access(bytes.constData(), facts.isDir ? (R_OK | X_OK) : R_OK) == 0;
    if (facts.readable && facts.isDir) {
        // access() asks on behalf of the real user, which is not always who opens the folder (a
        // file-system identity of its own, a network share's own rules): only opening it tells.
        if (DIR *dir = ::opendir(bytes.constData()))
            ::closedir(dir);
        else
            facts.readable = false;
    }
    facts.size = qint64(st.st_size);
    // tv_sec 10 and tv_nsec 250000000, for example, give 10 * 1000 + 250 = 10250 milliseconds;
    // fromMSecsSinceEpoch gives local time.
    facts.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
#else
    const QFileInfo info(path);
    facts.exists = info.exists();
    facts.isFile = info.isFile();
    facts.isDir = info.isDir();
    // The same folder rule as on Unix: read plus execute.
    facts.readable = info.isReadable() && (!info.isDir() || info.isExecutable());
    facts.size = info.size();
    facts.modified = info.lastModified();
#endif
    return facts;
}

QStringList folderEntries(const QString &folder, EntryKind kind, bool *ok)
{
    QStringList names;
#ifdef Q_OS_UNIX
    const bool listed = forEachEntry(folder, [&names, kind](int dirFd, const dirent *entry) {
        if (!isVisibleEntry(entry->d_name))
            return;
        // The type readdir reports is used when it is definite; links and unknown types are
        // resolved with fstatat, which follows links. Pipes, sockets and devices fall in neither
        // kind.
        bool isFile = entry->d_type == DT_REG, isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dirFd, entry->d_name, &st, 0) != 0)
                return; // a link to nothing
            isFile = S_ISREG(st.st_mode);
            isDir = S_ISDIR(st.st_mode);
        }
        if (kind == EntryKind::Files ? isFile : isDir)
            names << fileNameFromBytes(QByteArray(entry->d_name));
    });
    if (ok)
        *ok = listed;
#else
    const QDir dir(folder);
    if (ok)
        *ok = dir.isReadable();
    // Without QDir::Hidden, hidden entries are left out here as on Unix.
    names = dir.entryList(kind == EntryKind::Files ? QDir::Files : (QDir::Dirs | QDir::NoDotAndDotDot));
#endif
    return names;
}

QString findFileIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // A path that exists as given comes back unchanged, with no folder read.
    if (fileFacts(path).exists)
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    // "pics/A.JPG" looks in "pics" for a name equal to "a.jpg" ignoring case; "A.JPG" alone looks
    // in "."; "/A.JPG" looks in "/".
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    QStringList matches;
    // allEntries includes hidden names; a folder that can't be listed gives no entries and so no
    // match.
    for (const QString &entry : allEntries(folder, nullptr))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matches << entry;
    if (matches.isEmpty())
        return QString();
    // With "a.jpg" and "A.JPG" both present, lessByName puts "A.JPG" first.
    std::sort(matches.begin(), matches.end(), lessByName);
    return slash < 0 ? matches.first() : path.left(slash + 1) + matches.first();
}

QString currentFolder()
{
#ifdef Q_OS_UNIX
    // getcwd with a null buffer and size 0 allocates a buffer of the needed size, which is freed
    // here after decoding.
    if (char *cwd = ::getcwd(nullptr, 0)) {
        QString folder = fileNameFromBytes(QByteArray(cwd));
        ::free(cwd);
        return folder;
    }
#endif
    // Reached when getcwd fails on Unix, and always on other platforms.
    return QDir::currentPath();
}

bool lessByName(const QString &a, const QString &b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    // "apple" sorts before "Banana" because case is ignored first; "Apple" and "apple" fold equal,
    // and "A" (0x41) comes before "a" (0x61).
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace talmo
