#include "cli/pdf_pages.h"

#include "cli/pagination.h"
#include "cli/pdf_check.h"
#include "output/sheet_capture.h"
#include "platform/fonts.h"
#include "platform/replacing_file.h"
#include "platform/twips.h"
#include "sheet/form2.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QThreadPool>
#include <cmath>
#include <cstring>

namespace talmo::cli {

namespace {

// The vertical spans of every photo with its heading, for cutting pages between them.
std::vector<Span> photoBlocks(Form2 &f2)
{
    std::vector<Span> blocks;
    for (int n : f2.Imagex.indices()) {
        if (n == 0)
            continue;
        QRect r = f2.Imagex[n]->geometry();
        if (Label *heading = f2.Labelx[n]; heading && !heading->isHidden())
            r = r.united(heading->geometry());
        blocks.push_back({r.top(), r.bottom() + 1});
    }
    if (!f2.Label1->isHidden()) {
        const QRect t = f2.Label1->geometry();
        blocks.push_back({t.top(), t.bottom() + 1});
    }
    return blocks;
}

QPageSize pageSizeOf(Paper paper)
{
    switch (paper) {
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    case Paper::Letter:
        return QPageSize(QPageSize::Letter);
    case Paper::A4:
        break;
    }
    return QPageSize(QPageSize::A4);
}

QPageLayout pageLayout(const SheetOptions &o)
{
    return QPageLayout(pageSizeOf(o.paper), o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(o.marginMm, o.marginMm, o.marginMm, o.marginMm), QPageLayout::Millimeter);
}

// About this many pixels of the sheet are rendered at a time.
constexpr qint64 kStripPixels = 4 * 1024 * 1024;

// A heading or the title as text, in the look of its label: its background when opaque, its
// frame, its font and colour. The painter draws in sheet pixels; fonts are sized in them too.
void drawLabel(QPainter &painter, const Label &label, int dpi)
{
    const QRectF r = label.geometry();
    if (label.isOpaque())
        painter.fillRect(r, label.backColor());
    if (label.hasBorder()) {
        painter.setPen(QPen(label.palette().color(QPalette::WindowText), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QFont font = label.font();
    // A point on the screen is 96/72 sheet pixels; the painter's device counts dpi/72.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 96 / dpi);
    painter.setFont(font);
    painter.setPen(label.palette().color(QPalette::WindowText));
    const QRectF text = QRectF(label.contentsRect()).translated(r.topLeft());
    painter.drawText(text, int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0), label.text());
}

// The sheet rows of one page, drawn in sheet pixels (the painter scales them onto the paper):
// the background, each photo at print resolution, the headings and the title as text.
bool drawPage(QPainter &painter, Form2 &f2, const PhotoSource &photoAt, const QRect &rows, double scale, int dpi)
{
    QWidget *surface = sheetSurface(f2);
    // The background is a pattern or a colour: the sheet's own pixels, no finer than the page's.
    const int factor = scale < 1 ? int(1 / scale) : 1;
    const QImage back = shrunkRows(surface, rows, factor, false);
    if (back.isNull())
        return false;
    painter.drawImage(QRectF(rows), back);
    // The page's photos are decoded side by side, then drawn in their order; together they are
    // no larger than the page.
    struct Photo {
        const ImageBox *box;
        int n;
        QSize onPage;
        QImage image;
    };
    std::vector<Photo> photos;
    for (int n : f2.Imagex.indices()) {
        const ImageBox *box = f2.Imagex[n];
        if (n == 0 || box->isHidden() || !box->geometry().intersects(rows))
            continue;
        const QSize onPage(int(std::lround(box->width() * scale)), int(std::lround(box->height() * scale)));
        photos.push_back({box, n, onPage, QImage()});
    }
    QThreadPool decoders;
    for (Photo &photo : photos)
        decoders.start([&photo, &photoAt] { photo.image = photoAt(photo.n, photo.onPage); });
    decoders.waitForDone();
    for (Photo &photo : photos) {
        const QRectF r = photo.box->geometry();
        // A file gone or changed since the build prints as the sheet shows it.
        if (photo.image.isNull() && !photo.box->picture().isNull())
            photo.image = photo.box->picture().render(photo.box->size());
        if (!photo.image.isNull())
            painter.drawImage(r, photo.image);
        photo.image = QImage();
        if (photo.box->hasBorder()) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    for (int n : f2.Labelx.indices())
        if (const Label *heading = f2.Labelx[n]; n != 0 && !heading->isHidden() && heading->geometry().intersects(rows))
            drawLabel(painter, *heading, dpi);
    if (!f2.Label1->isHidden() && f2.Label1->geometry().intersects(rows))
        drawLabel(painter, *f2.Label1, dpi);
    return true;
}

} // namespace

double pageScale(const SheetOptions &o, int sheetWidth)
{
    return double(pageLayout(o).paintRectPixels(o.dpi).width()) / std::max(1, sheetWidth);
}

QImage shrunkRows(QWidget *surface, const QRect &rows, int factor, bool children)
{
    StripOptions o;
    o.format = QImage::Format_RGB32;
    o.children = children;
    if (factor <= 1)
        return renderArea(surface, rows, QImage::Format_RGB32, o);
    const int width = (rows.width() + factor - 1) / factor;
    QImage out(width, (rows.height() + factor - 1) / factor, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    // Whole bands of factor rows a strip, as many as the strip's pixels allow (at least one).
    const qint64 bandPixels = qint64(rows.width()) * factor;
    o.pixelsPerStrip = bandPixels * std::max<qint64>(1, kStripPixels / bandPixels);
    const bool done = renderStrips(
        surface, rows,
        [&out, factor, width](const QImage &strip, int top) {
            const QImage small = strip.scaled(width, (strip.height() + factor - 1) / factor, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
            if (small.isNull())
                return false;
            for (int y = 0; y < small.height(); ++y)
                std::memcpy(out.scanLine(top / factor + y), small.constScanLine(y), std::size_t(width) * 4);
            return true;
        },
        o);
    return done ? out : QImage();
}

bool writePdf(const SheetOptions &o, Form2 &f2, const PhotoSource &photoAt, const QString &path, int *pageCount,
              QString *error)
{
    ReplacingFile file(path);
    if (!file.open()) {
        *error = QStringLiteral("%1 を保存できません。%2").arg(path, file.errorString());
        return false;
    }
    QWidget *surface = sheetSurface(f2);
    std::vector<Span> pages;
    {
        QPdfWriter pdf(file.device());
        pdf.setCreator(QStringLiteral("TALMO"));
        pdf.setTitle(QFileInfo(o.folder).fileName());
        pdf.setResolution(o.dpi);
        pdf.setPageLayout(pageLayout(o));

        const int footer = int(std::lround(8 / 25.4 * o.dpi)); // 8 mm for the page number
        const double scale = pageScale(o, surface->width());
        const int rowsPerPage = std::max(1, int((pdf.height() - footer) / scale));
        pages = pageSpans(surface->height(), rowsPerPage, photoBlocks(f2));
        QPainter painter(&pdf);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QFont pageNumberFont = makeFont(kGothic, 9);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                pdf.newPage();
            const QRect rows(0, pages[i].top, surface->width(), pages[i].bottom - pages[i].top);
            painter.save();
            painter.scale(scale, scale);
            painter.translate(0, -rows.top());
            painter.setClipRect(rows);
            const bool drawn = drawPage(painter, f2, photoAt, rows, scale, o.dpi);
            painter.restore();
            if (!drawn) {
                *error = QStringLiteral("組写真の %1 ページ目を描くメモリーが足りません。").arg(i + 1);
                return false;
            }
            painter.setFont(pageNumberFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, pdf.height() - footer, pdf.width(), footer), Qt::AlignCenter,
                             QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()));
            // A disk that filled up ends the work here, not after the last page.
            if (file.failed())
                break;
        }
        painter.end();
    }
    const int count = int(pages.size());
    const bool written = file.commit([count](const QString &landed, QString *reason) {
        if (pdfPageCount(landed) == count)
            return true;
        *reason = QStringLiteral("書いたPDFファイルを読み直すと %1 ページになっていません。").arg(count);
        return false;
    });
    if (!written) {
        *error = QStringLiteral("%1 を保存できません。%2").arg(path, file.errorString());
        return false;
    }
    *pageCount = count;
    return true;
}

} // namespace talmo::cli
