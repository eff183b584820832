// The bitmap records: DIBs (StretchDIBits, DIB BitBlt and StretchBlt, SetDIBitsToDevice) and
// the old Bitmap16 of BitBlt and StretchBlt, with their raster operations. Each bitmap is
// charged by the pixels its header declares before anything is decoded.
#include "player.h"

#include "bitmaps.h"
#include "platform/picture/messages.h"
#include "records.h"

namespace talmo::wmf {

namespace {

constexpr quint32 kSrcCopy = 0x00CC0020;

bool isPatternOp(quint32 rop)
{
    return rop == 0x00F00021 || rop == 0x00000042 || rop == 0x00FF0062 || rop == 0x00550009;
}

} // namespace

void Player::bitmap(const Record &r, const Bytes &p)
{
    using namespace fn;
    // The BitBlt and StretchBlt forms without a bitmap have one reserved word more and no bits.
    const bool blt =
        r.function == DibBitBlt || r.function == DibStretchBlt || r.function == BitBlt || r.function == StretchBlt;
    const bool noBitmap = blt && r.sizeWords == quint32((r.function >> 8) + 3);
    const qsizetype d = noBitmap ? 2 : 0;
    quint32 rop = p.u32(0);
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0, dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    qsizetype bitsAt = 0;
    quint16 usage = 0;
    switch (r.function) {
    case StretchDib:
        usage = p.u16(4);
        srcH = p.i16(6), srcW = p.i16(8), srcY = p.i16(10), srcX = p.i16(12);
        dstH = p.i16(14), dstW = p.i16(16), dstY = p.i16(18), dstX = p.i16(20);
        bitsAt = 22;
        break;
    case SetDibToDev: // colour use, scan count, first scan, then the rectangles 1:1
        rop = kSrcCopy;
        usage = p.u16(0);
        srcY = p.i16(6), srcX = p.i16(8);
        dstH = srcH = p.i16(10), dstW = srcW = p.i16(12);
        dstY = p.i16(14), dstX = p.i16(16);
        bitsAt = 18;
        break;
    case DibStretchBlt:
    case StretchBlt:
        srcH = p.i16(4), srcW = p.i16(6), srcY = p.i16(8), srcX = p.i16(10);
        dstH = p.i16(12 + d), dstW = p.i16(14 + d), dstY = p.i16(16 + d), dstX = p.i16(18 + d);
        bitsAt = 20;
        break;
    default: // DibBitBlt, BitBlt
        srcY = p.i16(4), srcX = p.i16(6);
        dstH = srcH = p.i16(8 + d), dstW = srcW = p.i16(10 + d);
        dstY = p.i16(12 + d), dstX = p.i16(14 + d);
        bitsAt = 16;
        break;
    }
    const QRectF dest = QRectF(dstX, dstY, dstW, dstH);
    if (noBitmap || isPatternOp(rop)) {
        patBlt(dest, rop);
        return;
    }
    QPainterPath area;
    area.addRect(dest.normalized());
    const bool ddb = r.function == BitBlt || r.function == StretchBlt;
    const Bytes bits = p.from(bitsAt);
    const qint64 pixels = ddb ? bitmap16Pixels(bits) : dibPixels(bits);
    if (pixels <= 0 || pixels > kMaxBitmapPixels)
        return;
    if (!spend(double(pixels) / cost::bitmapPixelsPerUnit) || !chargePath(area, true, false))
        return;
    // Decoding holds the bits twice on their way to the reader, the image, and the part of it
    // that is drawn.
    if (double(bits.size()) * 2 + double(pixels) * 8 > double(decode_.memoryLeft())) {
        fail(msg::tooComplex());
        return;
    }
    if (!drawing())
        return;

    bool bottomUp = !ddb;
    const QImage image = ddb ? decodeBitmap16(bits, s_.textColor.rgb(), s_.bkColor.rgb(), palette())
                             : decodeDib(bits, usage, palette(), &bottomUp);
    if (image.isNull())
        return;
    blit(image, bottomUp, QRect(srcX, srcY, srcW, srcH), dest, rop);
}

void Player::blit(const QImage &image, bool bottomUp, QRect source, const QRectF &dest, quint32 rop)
{
    if (source.width() <= 0 || source.height() <= 0)
        source = image.rect();
    // A bottom-up DIB counts its source rows from the bottom.
    else if (bottomUp)
        source.moveTop(image.height() - source.top() - source.height());
    source = source.intersected(image.rect());
    if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;
    QImage part = image.copy(source);
    if (dest.width() < 0 || dest.height() < 0)
        part = part.mirrored(dest.width() < 0, dest.height() < 0);
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case 0x008800C6:
        mode = QPainter::CompositionMode_Multiply;
        break; // SRCAND
    case 0x00EE0086: // SRCPAINT
        if (rasterOps_)
            mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case 0x00660046: // SRCINVERT
        if (rasterOps_)
            mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case 0x00330008:
        part.invertPixels();
        break; // NOTSRCCOPY
    default:
        break;
    }
    painter_.setCompositionMode(mode);
    painter_.drawImage(dest.normalized(), part);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace talmo::wmf
