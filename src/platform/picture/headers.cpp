#include "headers.h"

#include <QtEndian>
#include <climits>

namespace talmo {

namespace {

// The bytes at offset, or fewer (none) where the file ends.
QByteArrayView at(QByteArrayView file, qint64 offset, qint64 count)
{
    if (offset < 0 || offset >= file.size())
        return QByteArrayView();
    return file.sliced(qsizetype(offset), qsizetype(std::min<qint64>(count, file.size() - offset)));
}

quint16 le16(QByteArrayView b, int i)
{
    return qFromLittleEndian<quint16>(b.data() + i);
}
qint32 le32(QByteArrayView b, int i)
{
    return qFromLittleEndian<qint32>(b.data() + i);
}

// The size an image stored inside an icon declares.
QSize entrySize(QByteArrayView file, qint64 offset)
{
    const QByteArrayView head = at(file, offset, 24);
    if (head.startsWith("\x89PNG\r\n\x1a\n") && head.size() >= 24) {
        const quint32 w = qFromBigEndian<quint32>(head.data() + 16);
        const quint32 h = qFromBigEndian<quint32>(head.data() + 20);
        return QSize(int(std::min<quint32>(w, INT_MAX)), int(std::min<quint32>(h, INT_MAX)));
    }
    if (head.size() >= 12 && le32(head, 0) >= 40) {
        const qint64 h = std::abs(qint64(le32(head, 8))) / 2; // colour rows and mask rows
        return QSize(le32(head, 4), int(std::min<qint64>(h, INT_MAX)));
    }
    return QSize();
}

// Walks sub-blocks (a length byte, then that many bytes) from offset to the empty one that ends
// them; the offset after it, or -1 when the file ends first. *bytes: the data they hold.
qint64 skipSubBlocks(QByteArrayView file, qint64 offset, qint64 *bytes = nullptr)
{
    qint64 data = 0;
    while (offset < file.size()) {
        const quint8 length = quint8(file[qsizetype(offset)]);
        offset += 1 + length;
        data += length;
        if (length == 0) {
            if (bytes)
                *bytes = data;
            return offset;
        }
    }
    if (bytes)
        *bytes = data;
    return -1;
}

} // namespace

bool readGifLayout(QByteArrayView file, GifLayout *out)
{
    const QByteArrayView head = at(file, 0, 13);
    if (head.size() < 13 || !head.startsWith("GIF"))
        return false;
    out->screen = QSize(le16(head, 6), le16(head, 8));
    qint64 offset = 13;
    const quint8 flags = quint8(head[10]);
    if (flags & 0x80)
        offset += 3 * (2 << (flags & 7)); // global colour table
    // Extensions (label, then sub-blocks ended by an empty one) until the first image.
    while (offset < file.size()) {
        const char intro = file[qsizetype(offset)];
        if (intro == '\x2C') {
            const QByteArrayView d = at(file, offset + 1, 9);
            if (d.size() < 9)
                return false;
            out->frame = QRect(le16(d, 0), le16(d, 2), le16(d, 4), le16(d, 6));
            qint64 data = offset + 10;
            if (quint8(d[8]) & 0x80)
                data += 3 * (2 << (quint8(d[8]) & 7)); // local colour table
            qint64 bytes = 0;
            skipSubBlocks(file, data + 1, &bytes); // after the LZW code size
            out->dataBytes = qsizetype(bytes);
            out->hasData = data + 1 < file.size();
            return true;
        }
        if (intro != '\x21')
            return false;
        offset = skipSubBlocks(file, offset + 2);
        if (offset < 0)
            return false;
    }
    return false;
}

std::vector<IconEntry> readIconDirectory(QByteArrayView file, int maxEntries)
{
    std::vector<IconEntry> entries;
    const QByteArrayView head = at(file, 0, 6);
    if (head.size() < 6 || le16(head, 0) != 0 || (le16(head, 2) != 1 && le16(head, 2) != 2))
        return entries;
    const int count = std::min<int>(le16(head, 4), maxEntries);
    const QByteArrayView dir = at(file, 6, qint64(count) * 16);
    for (int i = 0; i < count && (i + 1) * 16 <= dir.size(); ++i) {
        const qint64 offset = quint32(le32(dir, i * 16 + 12));
        QSize size = entrySize(file, offset);
        if (!size.isValid()) { // the directory's own bytes, 0 meaning 256
            const int w = quint8(dir[i * 16]), h = quint8(dir[i * 16 + 1]);
            size = QSize(w ? w : 256, h ? h : 256);
        }
        entries.push_back({i, size});
    }
    return entries;
}

QSize declaredBmpSize(QByteArrayView file, int *bitsPerPixel)
{
    const QByteArrayView head = at(file, 0, 30);
    if (head.size() < 26 || !head.startsWith("BM"))
        return QSize();
    const qint32 headerSize = le32(head, 14);
    if (headerSize == 12) {
        if (bitsPerPixel)
            *bitsPerPixel = head.size() >= 26 ? le16(head, 24) : 0;
        return QSize(le16(head, 18), le16(head, 20));
    }
    if (bitsPerPixel)
        *bitsPerPixel = head.size() >= 30 ? le16(head, 28) : 0;
    const qint64 h = std::abs(qint64(le32(head, 22)));
    return QSize(le32(head, 18), int(std::min<qint64>(h, INT_MAX)));
}

} // namespace talmo
