#include "cli/pdf_check.h"

#include "platform/filenames.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace talmo::cli {

namespace {

// The cross-reference table and the trailer stand at the end of the file; more than this is no
// PDF we wrote.
constexpr qint64 kMaxTableBytes = 16 * 1024 * 1024;

QString latin1(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

// The number that follows key in text, as in "/Count 12" or "/Root 2 0 R"; -1 when absent.
qint64 numberAfter(const QString &text, const QString &key)
{
    const QRegularExpression re(QRegularExpression::escape(key) + QStringLiteral("\\s+(\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

class PdfReader {
public:
    explicit PdfReader(QFile &file) : file_(file) {}

    // The offsets of the objects in use, from the table at the offset "startxref" names.
    bool readTable()
    {
        const qint64 size = file_.size();
        const qint64 tail = std::min<qint64>(size, 1024);
        if (!file_.seek(size - tail))
            return false;
        const QString end = latin1(file_.read(tail)).trimmed();
        if (!end.endsWith(QLatin1String("%%EOF")))
            return false;
        const qsizetype at = end.lastIndexOf(QLatin1String("startxref"));
        const qint64 table = at < 0 ? -1 : numberAfter(end.mid(at), QStringLiteral("startxref"));
        if (table < 0 || table >= size || size - table > kMaxTableBytes || !file_.seek(table))
            return false;
        const QString text = latin1(file_.read(size - table));
        if (!text.startsWith(QLatin1String("xref")))
            return false;
        const qsizetype trailer = text.indexOf(QLatin1String("trailer"));
        if (trailer < 0)
            return false;
        // Subsections: "first count" and then count entries "offset generation n|f".
        static const QRegularExpression line(QStringLiteral("(\\d+)\\s+(\\d+)(?:\\s+([nf]))?"));
        qint64 next = -1;
        for (auto it = line.globalMatch(text.left(trailer).mid(4)); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(3).isEmpty()) {
                next = m.captured(1).toLongLong();
            } else if (next >= 0) {
                if (m.captured(3) == QLatin1String("n"))
                    offsets_.insert(next, m.captured(1).toLongLong());
                ++next;
            }
        }
        trailer_ = text.mid(trailer);
        return !offsets_.isEmpty();
    }

    // The text of object number n, "n 0 obj" to "endobj", read where the table puts it.
    QString object(qint64 n)
    {
        const auto it = offsets_.constFind(n);
        if (it == offsets_.constEnd() || !file_.seek(*it))
            return QString();
        // A page tree lists every page: read on until the object ends.
        QByteArray bytes;
        qsizetype end = -1;
        while (end < 0 && bytes.size() < kMaxTableBytes && !file_.atEnd()) {
            const qsizetype from = std::max<qsizetype>(0, bytes.size() - 6);
            bytes += file_.read(64 * 1024);
            end = bytes.indexOf("endobj", from);
        }
        if (end < 0 || !bytes.startsWith(QStringLiteral("%1 0 obj").arg(n).toLatin1()))
            return QString();
        return latin1(bytes.left(end));
    }

    const QString &trailer() const { return trailer_; }

private:
    QFile &file_;
    QHash<qint64, qint64> offsets_;
    QString trailer_;
};

} // namespace

int pdfPageCount(const QString &path)
{
    QFile file;
    if (!openForReading(file, path))
        return -1;
    if (!file.read(5).startsWith("%PDF-"))
        return -1;
    PdfReader pdf(file);
    if (!pdf.readTable())
        return -1;
    const qint64 root = numberAfter(pdf.trailer(), QStringLiteral("/Root"));
    const QString catalogue = pdf.object(root);
    if (!catalogue.contains(QLatin1String("/Catalog")))
        return -1;
    const QString pages = pdf.object(numberAfter(catalogue, QStringLiteral("/Pages")));
    static const QRegularExpression pageTree(QStringLiteral("/Type\\s*/Pages\\b"));
    if (!pages.contains(pageTree))
        return -1;
    const qint64 count = numberAfter(pages, QStringLiteral("/Count"));
    return count < 0 || count > 1000000 ? -1 : int(count);
}

} // namespace talmo::cli
