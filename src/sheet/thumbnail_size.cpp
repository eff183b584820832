/*
 * Converts twip sizes to thumbnail pixel sizes: at least one pixel each way, the bitmap capped at
 * the mount width and tallest thumbnail in control pixels before scaling by the screen's pixel
 * ratio, and a decoded image made compact and tagged with that ratio.
 */
#include "sheet/thumbnail_size.h"

#include "platform/picture/picture.h"
#include "platform/twips.h"
#include "sheet/sheet_build.h"

#include <algorithm>

namespace talmo {

QSize pixelSizeOf(double widthTwips, double heightTwips)
{
    return QSize(std::max(1, twipsToPixelsX(widthTwips)), std::max(1, twipsToPixelsY(heightTwips)));
}

QSize thumbnailBitmapSize(double widthTwips, double heightTwips, double mountWidthTwips, double pixelRatio)
{
    const QSize display = pixelSizeOf(widthTwips, heightTwips);
    const int maxWidth = std::max(1, twipsToPixelsX(mountWidthTwips));
    const int maxHeight = std::max(1, twipsToPixelsY(kMaxThumbnailSideTwips));
    return devicePixels(QSize(std::min(display.width(), maxWidth), std::min(display.height(), maxHeight)), pixelRatio);
}

QImage forScreen(QImage image, double pixelRatio)
{
    image = compactThumbnail(std::move(image));
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

} // namespace talmo
