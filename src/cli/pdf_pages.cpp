#include "cli/pdf_pages.h"

#include "cli/pagination.h"
#include "cli/pdf_check.h"
#include "output/sheet_capture.h"
#include "platform/fonts.h"
#include "platform/replacing_file.h"
#include "sheet/form2.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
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

// About this many pixels of the sheet are rendered at a time.
constexpr qint64 kStripPixels = 4 * 1024 * 1024;

} // namespace

QImage shrunkRows(QWidget *surface, const QRect &rows, int factor)
{
    if (factor <= 1)
        return renderArea(surface, rows);
    const int width = (rows.width() + factor - 1) / factor;
    QImage out(width, (rows.height() + factor - 1) / factor, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    StripOptions o;
    o.format = QImage::Format_RGB32;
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

bool writePdf(const SheetOptions &o, Form2 &f2, const QString &path, int *pageCount, QString *error)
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
        pdf.setResolution(300);
        pdf.setPageSize(pageSizeOf(o.paper));
        pdf.setPageOrientation(o.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

        const int footer = 300 * 8 / 25; // 8 mm for the page number
        const double scale = double(pdf.width()) / std::max(1, surface->width());
        // A sheet wider than the page's own pixels is drawn at about the page's resolution.
        const int factor = scale < 1 ? int(1 / scale) : 1;
        const int rowsPerPage = std::max(1, int((pdf.height() - footer) / scale));
        pages = pageSpans(surface->height(), rowsPerPage, photoBlocks(f2));
        QPainter painter(&pdf);
        painter.setFont(makeFont(kGothic, 9));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                pdf.newPage();
            const int h = pages[i].bottom - pages[i].top;
            const QImage rows = shrunkRows(surface, QRect(0, pages[i].top, surface->width(), h), factor);
            if (rows.isNull()) {
                *error = QStringLiteral("組写真の %1 ページ目を描くメモリーが足りません。").arg(i + 1);
                return false;
            }
            painter.drawImage(QRectF(0, 0, pdf.width(), h * scale), rows);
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
