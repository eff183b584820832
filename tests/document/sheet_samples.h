// Sheets to test and measure with, made in code.
#pragma once

#include "document/sheet_state.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace talmo::test {

// A sheet with every field away from its default and odd values where a writer or reader could
// slip: Japanese text with quotes, a backslash and a line break; twips with fractions (a float's
// exact value among them); a hidden heading; a photo without a heading; removed numbers; a colour
// that is not opaque; a path whose name holds bytes that are not UTF-8 (U+DC00 + byte).
inline SheetState oddSheet(const QString &photoFolder)
{
    SheetState s;
    const QDir dir(photoFolder);
    const int numbers[] = {1, 2, 5, 9};
    for (const int n : numbers) {
        PhotoState &p = s.photos.emplace_back();
        p.number = n;
        p.path = dir.filePath(QStringLiteral("写真 %1.jpg").arg(n));
        p.naturalTwips = QSizeF(60000 + n, 45000.25);
        p.left = 1234.5 * n;
        p.top = double(0.1f) * n;
        p.width = 4800;
        p.height = 3600.75;
        p.framed = n % 2 == 1;
        if (n != 5) {
            HeadingState h;
            h.kind = n == 9 ? 6 : 1;
            h.text = QStringLiteral("見出し「%1」 \"quoted\" back\\slash\nnext line").arg(n);
            h.shown = n != 2;
            h.left = p.left - 0.5;
            h.top = p.top - 280;
            h.framed = true;
            h.opaque = n == 1;
            h.backColor = QColor(0x12, 0x34, 0x56);
            h.foreColor = QColor(0xFE, 0xDC, 0xBA);
            h.fontFamily = QStringLiteral("ＭＳ ゴシック");
            h.fontPoints = 9.75;
            p.heading = h;
        }
    }
    s.photos[3].path = dir.filePath(QStringLiteral("cp932 ") + QChar(0xDC8E) + QChar(0xDCCA) + QStringLiteral(".jpg"));

    s.title.text = QStringLiteral("2026 秋の写真 <b>&amp;</b>");
    s.title.shown = true;
    s.title.left = 5432.125;
    s.title.top = 50;
    s.title.fontFamily = QStringLiteral("HG丸ｺﾞｼｯｸM-PRO");
    s.title.fontPoints = 18.5;
    s.title.bold = true;
    s.title.italic = true;
    s.title.opaque = true;
    s.title.backColor = QColor(0, 0, 0);
    s.title.foreColor = QColor(255, 255, 255, 128);

    s.headingTemplate.kind = 3;
    s.headingTemplate.text = QStringLiteral("雛形");
    s.headingTemplate.shown = false;
    s.headingTemplate.framed = true;
    s.headingTemplate.opaque = true;
    s.headingTemplate.backColor = QColor(0xC0, 0xC0, 0xC0);
    s.headingTemplate.foreColor = QColor(0x80, 0, 0);
    s.headingTemplate.fontFamily = QStringLiteral("ＭＳ 明朝");
    s.headingTemplate.fontPoints = 14;
    s.thumbnailFramed = true;
    s.templateLeft = 15;
    s.templateTop = 400.5;
    s.templateWidth = 75;
    s.templateHeight = 1095;

    s.sheetLeft = -300.5;
    s.sheetTop = -1200;
    s.sheetWidth = 18432;
    s.sheetHeight = 25000.5;
    s.sheetColor = QColor(0x00, 0x80, 0x80);
    s.pattern = QStringLiteral("模様12");
    s.patternFile = QStringLiteral("m12.jpg");
    s.patternPainted = true;
    s.thumbnailWidthText = QStringLiteral("4800");
    s.thumbnailHeightText = QStringLiteral("３６００");
    s.mountIndex = 4;
    s.headingFrameIndex = 1;
    s.headingSizeIndex = 2;
    s.headingBackIndex = 1;
    s.photoFrameIndex = 1;
    s.titleMenuIndex = 1;
    s.headingMenuIndex = 7;
    s.sizeMenuIndex = -1;
    s.maxid = 10;
    s.labelno = 6;
    s.maxtop = 11520.25;
    s.sw = 18432;
    s.kankaku = 1;
    s.midasicol = 1;
    s.topmargin = 400;
    s.hgap = 200;
    s.vgap = -32768;
    s.midasix = 32767;
    s.midasiy = -280;
    s.stacking = {1, -1, 5, 9, -9, 2, -2};
    return s;
}

// count photos with file-name headings, laid out in rows of four as a build lays them.
inline SheetState sheetOfPhotos(int count, const QString &photoFolder)
{
    SheetState s;
    const QDir dir(photoFolder);
    s.photos.reserve(std::size_t(count));
    for (int n = 1; n <= count; ++n) {
        PhotoState &p = s.photos.emplace_back();
        p.number = n;
        p.path = dir.filePath(QStringLiteral("DSC%1.JPG").arg(n, 5, 10, QChar(u'0')));
        p.naturalTwips = QSizeF(60000, 45000);
        p.width = 3600;
        p.height = 2700;
        p.left = 200 + (n - 1) % 4 * 3800;
        p.top = 400 + (n - 1) / 4 * 3100.5;
        HeadingState h;
        h.kind = 1;
        h.text = QFileInfo(p.path).fileName();
        h.left = p.left;
        h.top = p.top - 280;
        h.framed = true;
        h.backColor = QColor(0xF0, 0xF0, 0xF0);
        h.foreColor = QColor(0, 0, 0);
        h.fontFamily = QStringLiteral("ＭＳ ゴシック");
        h.fontPoints = 10;
        p.heading = h;
    }
    s.maxid = count;
    s.labelno = 1;
    s.sheetWidth = 15360;
    s.sheetHeight = 400 + (count + 3) / 4 * 3100.5;
    s.sw = 15360;
    s.sheetColor = QColor(0xC0, 0xC0, 0xC0);
    s.pattern = QStringLiteral("模様無");
    s.title.text = QStringLiteral("アルバム一覧表示");
    s.title.fontFamily = QStringLiteral("ＭＳ ゴシック");
    s.title.fontPoints = 18;
    s.title.bold = true;
    return s;
}

} // namespace talmo::test
