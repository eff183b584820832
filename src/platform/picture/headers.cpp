#include "headers.h"

#include <QIODevice>
#include <QtEndian>
#include <climits>

namespace talmo {

namespace {

QByteArray readAt(QIODevice &file, qint64 offset, qint64 count)
{
    if (offset < 0 || !file.seek(offset)) return QByteArray();
    return file.read(count);
}

quint16 le16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// The size an image stored inside an icon declares.
QSize entrySize(QIODevice &file, qint64 offset)
{
    const QByteArray head = readAt(file, offset, 24);
    if (head.startsWith("\x89PNG\r\n\x1a\n") && head.size() >= 24) {
        const quint32 w = qFromBigEndian<quint32>(head.constData() + 16);
        const quint32 h = qFromBigEndian<quint32>(head.constData() + 20);
        return QSize(int(std::min<quint32>(w, INT_MAX)), int(std::min<quint32>(h, INT_MAX)));
    }
    if (head.size() >= 12 && le32(head, 0) >= 40) {
        const qint64 h = std::abs(qint64(le32(head, 8))) / 2;  // colour rows and mask rows
        return QSize(le32(head, 4), int(std::min<qint64>(h, INT_MAX)));
    }
    return QSize();
}

} // namespace

bool readGifLayout(QIODevice &file, GifLayout *out)
{
    const QByteArray head = readAt(file, 0, 13);
    if (head.size() < 13 || !head.startsWith("GIF")) return false;
    out->screen = QSize(le16(head, 6), le16(head, 8));
    qint64 at = 13;
    const quint8 flags = quint8(head[10]);
    if (flags & 0x80) at += 3 * (2 << (flags & 7));  // global colour table
    // Extensions (label, then sub-blocks ended by an empty one) until the first image.
    for (int blocks = 0; blocks < 100000; ++blocks) {
        const QByteArray intro = readAt(file, at, 1);
        if (intro.isEmpty()) return false;
        if (intro[0] == '\x2C') {
            const QByteArray d = readAt(file, at + 1, 8);
            if (d.size() < 8) return false;
            out->frame = QRect(le16(d, 0), le16(d, 2), le16(d, 4), le16(d, 6));
            return true;
        }
        if (intro[0] != '\x21') return false;
        at += 2;
        for (;;) {
            const QByteArray len = readAt(file, at, 1);
            if (len.isEmpty()) return false;
            at += 1 + quint8(len[0]);
            if (len[0] == 0) break;
        }
    }
    return false;
}

std::vector<IconEntry> readIconDirectory(QIODevice &file, int maxEntries)
{
    std::vector<IconEntry> entries;
    const QByteArray head = readAt(file, 0, 6);
    if (head.size() < 6 || le16(head, 0) != 0 || (le16(head, 2) != 1 && le16(head, 2) != 2))
        return entries;
    const int count = std::min<int>(le16(head, 4), maxEntries);
    const QByteArray dir = readAt(file, 6, qint64(count) * 16);
    for (int i = 0; i < count && (i + 1) * 16 <= dir.size(); ++i) {
        const qint64 offset = quint32(le32(dir, i * 16 + 12));
        QSize size = entrySize(file, offset);
        if (!size.isValid()) {  // the directory's own bytes, 0 meaning 256
            const int w = quint8(dir[i * 16]), h = quint8(dir[i * 16 + 1]);
            size = QSize(w ? w : 256, h ? h : 256);
        }
        entries.push_back({i, size});
    }
    return entries;
}

QSize declaredBmpSize(QIODevice &file)
{
    const QByteArray head = readAt(file, 0, 26);
    if (head.size() < 26 || !head.startsWith("BM")) return QSize();
    const qint32 headerSize = le32(head, 14);
    if (headerSize == 12) return QSize(le16(head, 18), le16(head, 20));
    const qint64 h = std::abs(qint64(le32(head, 22)));
    return QSize(le32(head, 18), int(std::min<qint64>(h, INT_MAX)));
}

} // namespace talmo
