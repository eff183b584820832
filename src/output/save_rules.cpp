/*
 * Small rules for the save commands: a file stem and a JPG quality from typed or listed text, the
 * JPG path from the BMP path, a dragged cut ordered and mapped from twips to source pixels, and a
 * picture size checked against the BMP and JPG limits, with the message for each failure.
 */
#include "output/save_rules.h"

#include "platform/vbmath.h"

namespace talmo {

QString nameBeforeFirstDot(const QString &fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    // E.g. "gazou.2.bmp" gives "gazou"; a name without a dot stays whole.
    return dot < 0 ? fileName : fileName.left(dot);
}

std::optional<int> parseJpegQuality(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Digits only: "80.5" or "+80" is refused here, even though toInt would take the sign.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int q = t.toInt(&ok);
    // !ok catches digit strings too long for an int; "0" and "101" fail the range.
    if (!ok || q < 1 || q > 100)
        return std::nullopt;
    return q;
}

QString jpgPathFor(const QString &bmpPath)
{
    // Replaces the last three characters, whatever they are: "a.bmp" becomes "a.jpg", and a path
    // shorter than three becomes just "jpg".
    return bmpPath.left(std::max<qsizetype>(0, bmpPath.size() - 3)) + QStringLiteral("jpg");
}

std::optional<QRectF> orderedCut(const DynValue &x0, const DynValue &y0, const DynValue &x1, const DynValue &y1)
{
    double a = 0, b = 0, c = 0, d = 0;
    if (!x0.toNumber(&a) || !y0.toNumber(&b) || !x1.toNumber(&c) || !y1.toNumber(&d))
        return std::nullopt;
    const QRectF r = QRectF(QPointF(a, b), QPointF(c, d)).normalized();
    // The negated tests also refuse NaN sides, besides zero ones such as a plain click.
    if (!(r.width() > 0) || !(r.height() > 0))
        return std::nullopt;
    return r;
}

QRect cutSourcePixels(const QRectF &cutTwips, double imageLeftTwips, double imageTopTwips, double twipsPerPixelX,
                      double twipsPerPixelY)
{
    // The corner goes by the horizontal twips per pixel rounded to a whole number, both ways.
    const double t = std::max(1.0, roundEven(twipsPerPixelX));
    // E.g. 15 twips per pixel, cut left 300 and image left 150 give x = 450 / 15 = 30.
    const int x = clng((cutTwips.left() + imageLeftTwips) / t);
    const int y = clng((cutTwips.top() + imageTopTwips) / t);
    // Width and height use the unrounded ratios, each on its own axis.
    const int w = clng(cutTwips.width() / twipsPerPixelX);
    const int h = clng(cutTwips.height() / twipsPerPixelY);
    return QRect(x, y, w, h);
}

SizeProblem saveSizeProblem(const QSize &pixels, bool jpg)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return SizeProblem::Empty;
    if (jpg && (pixels.width() > kMaxJpegSide || pixels.height() > kMaxJpegSide))
        return SizeProblem::TooLargeForJpeg;
    // The JPG command writes the BMP file first, so it too must fit the BMP format.
    if (bmpFileBytes(pixels) > kMaxBmpFileBytes)
        return SizeProblem::TooLargeForBmp;
    return SizeProblem::None;
}

QString sizeProblemMessage(SizeProblem problem, const QSize &pixels)
{
    const QString size = QStringLiteral("%1 x %2 ピクセル").arg(pixels.width()).arg(pixels.height());
    switch (problem) {
    case SizeProblem::None:
        return QString();
    case SizeProblem::Empty:
        return QStringLiteral("組写真の画像の大きさが 0 です。保存を中止します。");
    case SizeProblem::TooLargeForJpeg:
        return QStringLiteral(
                   "組写真の画像は %1あり、JPG形式で保存できる大きさ（縦横とも %2 ピクセルまで）を超えています。"
                   "保存を中止します。「保存（組写真Bmp形式）」で保存してください。")
            .arg(size)
            .arg(kMaxJpegSide);
    case SizeProblem::TooLargeForBmp:
        return QStringLiteral("組写真の画像は %1あり、BMP形式のファイルに収まる大きさ（4 GB まで）を超えています。"
                              "保存を中止します。台紙幅を狭くするか、写真の数を減らしてください。")
            .arg(size);
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

} // namespace talmo
