#include "document/sheet_file.h"
#include "document/sheet_fields.h"
#include "platform/filenames.h"
#include "platform/replacing_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace talmo {

namespace {

QString shown(const QString &sheetPath)
{
    return displayFileName(sheetPath);
}

QString notSheetFile(const QString &sheetPath)
{
    return QStringLiteral("「%1」は組写真ファイルではありません。").arg(shown(sheetPath));
}

QString unreadableJson(const QString &sheetPath)
{
    return QStringLiteral("「%1」は組写真ファイルではないか、壊れているため開けません。").arg(shown(sheetPath));
}

QString newerVersion(const QString &sheetPath)
{
    return QStringLiteral("「%1」は新しい版の TALMO で保存された組写真です。この版の TALMO では開けません。")
        .arg(shown(sheetPath));
}

QString damaged(const QString &sheetPath, const QString &field)
{
    return QStringLiteral("組写真ファイル「%1」は壊れているため開けません（項目「%2」の値が正しくありません）。")
        .arg(shown(sheetPath), field);
}

QString tooManyPhotos(const QString &sheetPath, qsizetype count)
{
    return QStringLiteral("組写真ファイル「%1」には写真が %2 枚あります。組写真に並べられる写真は %3 枚までです。")
        .arg(shown(sheetPath))
        .arg(count)
        .arg(kSheetFileMaxPhotos);
}

QString tooLarge(const QString &sheetPath)
{
    return QStringLiteral("「%1」は大きすぎるため、組写真ファイルとして開けません。").arg(shown(sheetPath));
}

bool isAsciiHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QString colourText(const QColor &c)
{
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// "#rrggbb", or "#aarrggbb" for a colour that is not opaque.
bool parseColour(const QString &text, QColor *colour)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != u'#')
        return false;
    const QStringView digits = QStringView(text).mid(1);
    // Hex digits only: toUInt would also take a sign or blanks.
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return isAsciiHexDigit(c); }))
        return false;
    const uint value = digits.toUInt(nullptr, 16);
    *colour = text.size() == 7 ? QColor::fromRgb(value | 0xFF000000u) : QColor::fromRgba(value);
    return true;
}

// What the writer needs beside the object: the folder the relative paths start from.
struct WriteContext {
    QDir sheetFolder;
};

template <class S>
class Writer {
public:
    Writer(const S &from, const WriteContext &context) : from_(from), context_(context) {}
    QJsonObject json;

    template <class M>
    void integer(const char *key, M S::*m, int, int)
    {
        put(key, int(from_.*m));
    }
    template <class M>
    void twips(const char *key, M S::*m)
    {
        put(key, double(from_.*m));
    }
    template <class M>
    void real(const char *key, M S::*m, double, double)
    {
        put(key, double(from_.*m));
    }
    template <class M>
    void boolean(const char *key, M S::*m)
    {
        put(key, bool(from_.*m));
    }
    template <class M>
    void text(const char *key, M S::*m)
    {
        put(key, from_.*m);
    }
    template <class M>
    void path(const char *key, M S::*m)
    {
        const QString &path = from_.*m;
        put(key, path);
        put("relative", path.isEmpty() ? QString() : context_.sheetFolder.relativeFilePath(path));
    }
    template <class M>
    void colour(const char *key, M S::*m)
    {
        const QColor &c = from_.*m;
        put(key, c.isValid() ? QJsonValue(colourText(c)) : QJsonValue(QJsonValue::Null));
    }
    template <class M>
    void size(const char *key, M S::*m)
    {
        const QSizeF &s = from_.*m;
        put(key, QJsonObject{{QLatin1String("width"), s.width()}, {QLatin1String("height"), s.height()}});
    }
    template <class M>
    void numbers(const char *key, M S::*m, int, int)
    {
        QJsonArray list;
        for (const int n : from_.*m)
            list.append(n);
        put(key, list);
    }
    template <class M, class F>
    void object(const char *key, M S::*m, F fields)
    {
        put(key, write(from_.*m, fields, context_));
    }
    template <class M, class F>
    void optionalObject(const char *key, M S::*m, F fields)
    {
        const auto &o = from_.*m;
        put(key, o ? QJsonValue(write(*o, fields, context_)) : QJsonValue(QJsonValue::Null));
    }
    template <class M>
    void photos(const char *key, M S::*m)
    {
        QJsonArray list;
        for (const PhotoState &p : from_.*m)
            list.append(write(p, fields::PhotoFields(), context_));
        put(key, list);
    }

    template <class T, class F>
    static QJsonObject write(const T &from, F fields, const WriteContext &context)
    {
        Writer<T> w(from, context);
        fields(w);
        return std::move(w.json);
    }

private:
    void put(const char *key, const QJsonValue &value) { json.insert(QLatin1String(key), value); }

    const S &from_;
    const WriteContext &context_;
};

// What the reader shares across the objects of one file: where relative paths start, whether
// paths are looked up on disk, and the first field found wrong.
struct ReadContext {
    QString sheetFolder; // empty: no sheet file to start from
    bool resolvePaths = true;
    QString badField;
};

// Reads the fields a file has into an object that starts with the defaults; a missing field keeps
// its default, a field of the wrong type or out of range stops the reading (context.badField).
template <class S>
class Reader {
public:
    Reader(const QJsonObject &json, S &into, ReadContext &context, const QString &where)
        : json_(json), into_(into), context_(context), where_(where)
    {
    }

    template <class M>
    void integer(const char *key, M S::*m, int lo, int hi)
    {
        double d = 0;
        if (number(key, lo, hi, &d)) {
            if (d != std::floor(d))
                bad(key);
            else
                into_.*m = M(d);
        }
    }
    template <class M>
    void twips(const char *key, M S::*m)
    {
        double d = 0;
        if (number(key, -fields::kTwipsLimit, fields::kTwipsLimit, &d))
            into_.*m = d;
    }
    template <class M>
    void real(const char *key, M S::*m, double lo, double hi)
    {
        double d = 0;
        if (number(key, lo, hi, &d))
            into_.*m = d;
    }
    template <class M>
    void boolean(const char *key, M S::*m)
    {
        const QJsonValue v = value(key);
        if (v.isBool())
            into_.*m = v.toBool();
        else if (!v.isUndefined())
            bad(key);
    }
    template <class M>
    void text(const char *key, M S::*m)
    {
        QString s;
        if (string(key, &s))
            into_.*m = s;
    }
    template <class M>
    void path(const char *key, M S::*m)
    {
        QString absolute, relative;
        if (!string(key, &absolute))
            return;
        if (!QDir::isAbsolutePath(absolute)) {
            bad(key);
            return;
        }
        string("relative", &relative);
        into_.*m = absolute;
        if (context_.resolvePaths && !relative.isEmpty() && !context_.sheetFolder.isEmpty()
            && !fileFacts(absolute).exists) {
            // A folder moved together with its sheet file: the photo is found beside the sheet.
            const QString beside = QDir::cleanPath(QDir(context_.sheetFolder).filePath(relative));
            if (fileFacts(beside).exists)
                into_.*m = beside;
        }
    }
    template <class M>
    void colour(const char *key, M S::*m)
    {
        const QJsonValue v = value(key);
        QColor c;
        if (v.isNull())
            into_.*m = QColor();
        else if (v.isString() && parseColour(v.toString(), &c))
            into_.*m = c;
        else if (!v.isUndefined())
            bad(key);
    }
    template <class M>
    void size(const char *key, M S::*m)
    {
        QJsonObject o;
        if (!object(key, &o))
            return;
        double width = 0, height = 0;
        Reader<S> inner(o, into_, context_, field(key) + u'.');
        // Within the twips' range: an unknown size is QSizeF's own -1 x -1.
        if (inner.number("width", -fields::kTwipsLimit, fields::kTwipsLimit, &width)
            && inner.number("height", -fields::kTwipsLimit, fields::kTwipsLimit, &height))
            into_.*m = QSizeF(width, height);
    }
    template <class M>
    void numbers(const char *key, M S::*m, int lo, int hi)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isArray() || v.toArray().size() > 2 * fields::kMaxImageNumber) {
            bad(key);
            return;
        }
        std::vector<int> list;
        for (const QJsonValue item : v.toArray()) {
            const double d = item.toDouble(std::nan(""));
            if (!item.isDouble() || !(d >= lo && d <= hi) || d != std::floor(d)) {
                bad(key);
                return;
            }
            list.push_back(int(d));
        }
        into_.*m = std::move(list);
    }
    template <class M, class F>
    void object(const char *key, M S::*m, F fields)
    {
        QJsonObject o;
        if (object(key, &o))
            read(o, into_.*m, fields, context_, field(key) + u'.');
    }
    template <class M, class F>
    void optionalObject(const char *key, M S::*m, F fields)
    {
        const QJsonValue v = value(key);
        QJsonObject o;
        if (v.isNull()) {
            (into_.*m).reset();
        } else if (object(key, &o)) {
            auto &target = (into_.*m).emplace();
            read(o, target, fields, context_, field(key) + u'.');
        }
    }
    template <class M>
    void photos(const char *key, M S::*m)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return;
        if (!v.isArray()) {
            bad(key);
            return;
        }
        const QJsonArray list = v.toArray();
        auto &photos = into_.*m;
        photos.clear();
        photos.reserve(std::size_t(list.size()));
        int last = 0;
        for (qsizetype i = 0; i < list.size() && context_.badField.isEmpty(); ++i) {
            const QString where = field(key) + QStringLiteral("[%1]").arg(i);
            if (!list.at(i).isObject()) {
                context_.badField = where;
                return;
            }
            PhotoState &p = photos.emplace_back();
            read(list.at(i).toObject(), p, fields::PhotoFields(), context_, where + u'.');
            // Image numbers rise and are never reused; every photo has its file.
            if (context_.badField.isEmpty() && p.number <= last)
                context_.badField = where + QStringLiteral(".number");
            else if (context_.badField.isEmpty() && p.path.isEmpty())
                context_.badField = where + QStringLiteral(".path");
            last = p.number;
        }
    }

    template <class T, class F>
    static void read(const QJsonObject &json, T &into, F fields, ReadContext &context, const QString &where)
    {
        Reader<T> r(json, into, context, where);
        fields(r);
    }

    bool number(const char *key, double lo, double hi, double *out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return false;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !(d >= lo && d <= hi))
            return bad(key);
        *out = d;
        return true;
    }

private:
    // Undefined once a field was found wrong, so that reading stops there.
    QJsonValue value(const char *key) const
    {
        return context_.badField.isEmpty() ? json_.value(QLatin1String(key)) : QJsonValue(QJsonValue::Undefined);
    }
    bool string(const char *key, QString *out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return false;
        if (!v.isString() || v.toString().size() > fields::kTextLimit)
            return bad(key);
        *out = v.toString();
        return true;
    }
    bool object(const char *key, QJsonObject *out)
    {
        const QJsonValue v = value(key);
        if (v.isUndefined())
            return false;
        if (!v.isObject())
            return bad(key);
        *out = v.toObject();
        return true;
    }
    QString field(const char *key) const { return where_ + QLatin1String(key); }
    bool bad(const char *key)
    {
        if (context_.badField.isEmpty())
            context_.badField = field(key);
        return false;
    }

    const QJsonObject &json_;
    S &into_;
    ReadContext &context_;
    QString where_;
};

// The folder of the sheet file, as text (its bytes kept: a relative sheet path starts from the
// current folder as it is on disk).
QString folderOf(const QString &sheetPath)
{
    if (sheetPath.isEmpty())
        return QString();
    const QString absolute = QDir::isAbsolutePath(sheetPath) ? sheetPath : currentFolder() + u'/' + sheetPath;
    return QDir::cleanPath(absolute + QStringLiteral("/.."));
}

// The reading itself; resolvePaths false keeps the paths as written (the check of a write).
bool parseSheet(const QByteArray &bytes, const QString &sheetPath, bool resolvePaths, SheetState *state, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (bytes.size() > kSheetFileMaxBytes)
        return fail(tooLarge(sheetPath));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(unreadableJson(sheetPath));
    if (!document.isObject())
        return fail(notSheetFile(sheetPath));
    const QJsonObject json = document.object();
    if (json.value(QLatin1String("format")).toString() != QLatin1String(kSheetFileFormat))
        return fail(notSheetFile(sheetPath));
    const QJsonValue version = json.value(QLatin1String("version"));
    const double v = version.toDouble(0);
    if (!version.isDouble() || v < 1 || v != std::floor(v))
        return fail(damaged(sheetPath, QStringLiteral("version")));
    if (v > kSheetFileVersion)
        return fail(newerVersion(sheetPath));
    const QJsonValue photos = json.value(QLatin1String("photos"));
    if (photos.isArray() && photos.toArray().size() > kSheetFileMaxPhotos)
        return fail(tooManyPhotos(sheetPath, photos.toArray().size()));

    SheetState read;
    ReadContext context{folderOf(sheetPath), resolvePaths, QString()};
    Reader<SheetState>::read(json, read, fields::SheetFields(), context, QString());
    if (context.badField.isEmpty() && !read.photos.empty() && read.maxid < read.photos.back().number)
        context.badField = QStringLiteral("maxid");
    if (!context.badField.isEmpty())
        return fail(damaged(sheetPath, context.badField));
    *state = std::move(read);
    return true;
}

} // namespace

QString sheetFileName(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".talmo") : path;
}

QByteArray sheetFileBytes(const SheetState &state, const QString &sheetPath)
{
    QJsonObject json = Writer<SheetState>::write(state, fields::SheetFields(), WriteContext{QDir(folderOf(sheetPath))});
    json.insert(QLatin1String("format"), QLatin1String(kSheetFileFormat));
    json.insert(QLatin1String("version"), kSheetFileVersion);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

bool readSheetBytes(const QByteArray &bytes, const QString &sheetPath, SheetState *state, QString *error)
{
    return parseSheet(bytes, sheetPath, true, state, error);
}

bool readSheetFile(const QString &path, SheetState *state, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const FileFacts facts = fileFacts(path);
    if (!facts.exists)
        return fail(QStringLiteral("組写真ファイル「%1」が見つかりません。").arg(shown(path)));
    if (!facts.isFile)
        return fail(notSheetFile(path));
    if (facts.size > kSheetFileMaxBytes)
        return fail(tooLarge(path));
    QFile file;
    if (!openForReading(file, path))
        return fail(QStringLiteral("組写真ファイル「%1」を読めません。%2").arg(shown(path), file.errorString()));
    // A file that grew since it was looked at is still read only up to the limit.
    const QByteArray bytes = file.read(kSheetFileMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("組写真ファイル「%1」を読めません。%2").arg(shown(path), file.errorString()));
    return readSheetBytes(bytes, path, state, error);
}

bool writeSheetFile(const QString &path, const SheetState &state, QString *error)
{
    const QByteArray bytes = sheetFileBytes(state, path);
    ReplacingFile file(path);
    const bool ok = file.open() && file.write(bytes) && file.commit([&](const QString &written, QString *reason) {
        // What landed is read back as a sheet file and must hold the very sheet that was meant.
        QFile back;
        SheetState landed;
        if (openForReading(back, written) && parseSheet(back.readAll(), path, false, &landed, nullptr)
            && landed == state)
            return true;
        *reason = QStringLiteral("書いたファイルを読み直すと内容が違います。");
        return false;
    });
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace talmo
