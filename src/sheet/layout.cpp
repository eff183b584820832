#include "sheet/layout.h"

#include "platform/vbmath.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <iterator>

namespace talmo {

namespace {
constexpr double kPreviewWidth = 2664;
constexpr double kPreviewHeight = 1993;
constexpr double kFullHeightRatio = 0.75; // a 4:3 photo fills the preview box exactly
} // namespace

SizeF previewFit(double ratio)
{
    if (ratio >= kFullHeightRatio)
        return {float(kPreviewHeight / ratio), float(kPreviewHeight)};
    return {float(kPreviewWidth), float(kPreviewWidth * ratio)};
}

double mountWidth(double screenWidthTwips, int item)
{
    static const double factors[5] = {1, 1.2, 1.5, 2, 3};
    return roundEven(screenWidthTwips * factors[std::clamp(item, 0, 4)]);
}

SizeF thumbnailSize(int kankaku, double textWidth, double textHeight, double naturalWidth, double naturalHeight)
{
    if (kankaku == 1) // 等間隔: the photo is stretched to Text1 x Text2
        return {float(textWidth), float(textHeight)};
    // 各写真幅に合わせる: every thumbnail Text2 high, keeping its photo's proportions
    const double ratio = naturalHeight / naturalWidth;
    return {float(textHeight / ratio), float(textHeight)};
}

Placement placeThumbnail(const Rect &previous, const Rect &templ, float newWidth, double hgap, double vgap, double sw,
                         double &maxtop)
{
    // right after the previous thumbnail
    float x = float(double(previous.left) + double(previous.width) + hgap);
    // past the mount width (touching it is allowed): back to the start of a new row
    const bool newRow = double(x) + double(newWidth) > sw;
    if (newRow)
        x = float(double(templ.left) + double(templ.width) + hgap);
    // the previous thumbnail's bottom joins maxtop, new row or not
    const double previousBottom = double(previous.top) + double(previous.height);
    if (previousBottom >= maxtop)
        maxtop = previousBottom;
    // a new row starts below everything placed so far; otherwise stay level with the previous
    const float y = newRow ? float(maxtop + vgap) : previous.top;
    return {x, y, newRow};
}

float sheetHeight(float newTop, double screenHeightTwips, double textHeight)
{
    if (double(newTop) + 8000 > screenHeightTwips)
        return float(double(newTop) + 1000 + textHeight);
    return float(screenHeightTwips - 1000);
}

QString generalDateText(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    const QTime t = when.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return when.toString(QStringLiteral("yyyy/MM/dd"));
    // The Japanese general date: the hour without a leading zero ("2004/05/06 9:05:03").
    return when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
}

QString headingText(int labelno, int n, const QString &fileName, const QString &fullPath, const QDateTime &modified,
                    qint64 fileLength, const QDateTime &taken)
{
    switch (labelno) {
    case 1: // ファイル名
        return fileName;
    case 2: // フォルダー+ファイル名
        return fullPath;
    case 3: // 作成日時
        return generalDateText(modified);
    case 4: // ファイルサイズ
        return QStringLiteral("  ") + shortestNumber(double(fileLength) / 1000) + QStringLiteral("Kb");
    case 5: // 表示NO
        return QStringLiteral("  N0. ") + QString::number(n);
    case kHeadingTaken: // 撮影日時
        return taken.isValid() ? generalDateText(taken) : generalDateText(modified) + u'*';
    default: // 見出しなし
        return QString();
    }
}

QString patternFileFor(const QString &comboText)
{
    for (int i = 1; i <= 21; ++i) {
        if (comboText == QStringLiteral("模様") + QString::number(i))
            return QStringLiteral("m%1.jpg").arg(i);
    }
    return QStringLiteral("m1.jpg");
}

int thumbnailSizeItem(int width, int height)
{
    for (int k = 0; k < int(std::size(kThumbnailSizes)); ++k)
        if (kThumbnailSizes[k].width == width && kThumbnailSizes[k].height == height)
            return k;
    return -1;
}

} // namespace talmo
