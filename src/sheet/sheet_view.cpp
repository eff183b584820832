/*
 * Captures the photo sheet into a SheetState and brings the windows back to such a state. The
 * captured state covers every thumbnail and heading, the title, the templates, the surface and its
 * pattern, and the operation panel's menus and layout numbers. applySheet compares a wanted state
 * with a previous one (captured now when none is given) and touches only what differs. It unloads
 * what went, decodes missing thumbnails on worker threads, places each photo, restores the
 * stacking, and updates the title, templates, surface and panel last. changeSheet is the edit
 * path: capture, let the caller edit a copy, then apply it against the capture. The list
 * applySheet returns names photos whose files could not be decoded; they show an empty box and are
 * marked so that a later capture keeps no thumbnail for them.
 */
#include "sheet/sheet_view.h"

#include "platform/filenames.h"
#include "platform/picture/thumbnail_cache.h"
#include "sheet/form2.h"
#include "sheet/form9.h"
#include "sheet/thumbnail_prefetch.h"
#include "sheet/thumbnail_size.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <memory>

namespace talmo {

namespace {
// Marks a thumbnail that stands for a picture that is gone: it shows an empty box, and what it
// shows is no thumbnail of the photo.
constexpr char kMissingProperty[] = "talmoPictureGone";
// Up to this many thumbnails added or removed, each repaints its own place.
constexpr std::size_t kFewPhotos = 16;

QColor foreColorOf(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

void setForeColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

// Reads what a heading label shows into a HeadingState. The kind is not read from the label but
// passed in: headingkind for a photo's heading, labelno for the template.
HeadingState captureHeading(const Label *label, int kind)
{
    HeadingState h;
    h.kind = kind;
    h.text = label->caption();
    h.shown = !label->isHidden();
    const Twips t = twipsOf(label);
    h.left = t.left;
    h.top = t.top;
    h.framed = label->hasBorder();
    h.opaque = label->isOpaque();
    h.backColor = label->backColor();
    h.foreColor = foreColorOf(label);
    h.fontFamily = label->font().family();
    h.fontPoints = label->font().pointSizeF();
    return h;
}

// Shows h on label; was: what the label shows now, when known.
void applyHeading(Label *label, const HeadingState &h, const HeadingState *was)
{
    // With no was, fontDiffers is true, so every property below is applied, and the text test
    // further down never reads through the null was.
    const bool fontDiffers = !was || was->fontFamily != h.fontFamily || was->fontPoints != h.fontPoints;
    if (fontDiffers) {
        QFont f = label->font();
        f.setFamily(h.fontFamily);
        // A size of zero or less keeps the label's current point size; only the family changes.
        if (h.fontPoints > 0)
            f.setPointSizeF(h.fontPoints);
        label->setFont(f);
    }
    if (!was || was->framed != h.framed)
        label->setBorder(h.framed);
    // Colour and opaqueness are set together whenever either differs, the colour first.
    if (!was || was->backColor != h.backColor || was->opaque != h.opaque) {
        label->setBackColorKeepingStyle(h.backColor);
        label->setOpaque(h.opaque);
    }
    if (!was || was->foreColor != h.foreColor)
        setForeColor(label, h.foreColor);
    // A self-sizing label fits its text again after a new font.
    if (fontDiffers || was->text != h.text)
        label->setCaption(h.text);
    if (!was || was->left != h.left || was->top != h.top)
        moveTwips(label, h.left, h.top);
    if (!was || was->shown != h.shown)
        label->setHidden(!h.shown);
}

// An empty box the size of the thumbnail's bitmap, for a picture that is gone.
QImage emptyFrame(const QSize &pixels, double pixelRatio)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The border runs on the last row and column: for 100×80 pixels the box runs from (0,0) to
    // (99,79), and the two lines cross it corner to corner.
    p.drawRect(0, 0, pixels.width() - 1, pixels.height() - 1);
    p.drawLine(0, 0, pixels.width() - 1, pixels.height() - 1);
    p.drawLine(0, pixels.height() - 1, pixels.width() - 1, 0);
    p.end();
    return forScreen(image, pixelRatio);
}

// The stacking of thumbnails and headings among the sheet surface's children, back to front.
std::vector<int> stackingOf(const Form2 &f2)
{
    // Children are listed back to front, so the order read here is the stacking. The two templates
    // at index 0 are skipped.
    std::vector<int> order;
    for (QObject *child : f2.Picture1->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w == f2.Imagex[0] || w == f2.Labelx[0])
            continue;
        const QString name = w->objectName();
        if (name != QLatin1String("Imagex") && name != QLatin1String("Labelx"))
            continue;
        const QVariant number = w->property(kControlIndexProperty);
        if (number.isValid())
            order.push_back(name == QLatin1String("Imagex") ? number.toInt() : -number.toInt());
    }
    return order;
}

void setMenu(MenuArray &menu, int index)
{
    // Checks only when the index differs, so a menu already right is left untouched.
    if (menu.checkedIndex() != index)
        menu.checkOnly(index);
}
} // namespace

bool paintSheetPattern(App &app)
{
    const Picture &pattern = app.window<Form9>().picture();
    // No pattern picture is loaded: nothing is painted and the caller learns it from false.
    if (pattern.isNull())
        return false;
    // Tiles step by the pattern window's size, whatever the picture's own size, and cover the
    // whole sheet surface and the window behind it, however long the sheet grows.
    const Twips tile = twipsOf(&app.window<Form9>());
    const QSizeF step(tile.width, tile.height);
    Form2 &f2 = app.window<Form2>();
    f2.Picture1->drawTiled(pattern, step);
    f2.drawTiled(pattern, step);
    return true;
}

SheetState captureSheet(App &app)
{
    OperationPanel &f1 = app.panel();
    Form2 &f2 = app.window<Form2>();
    Module1 &g = app.module1();
    SheetState s;
    // Index 0 is the template thumbnail, not a photo. filelist, naturalsize and headingkind are
    // indexed by the photo's number.
    for (int n : f2.Imagex.indices()) {
        if (n == 0)
            continue;
        const ImageBox *thumb = f2.Imagex[n];
        PhotoState p;
        p.number = n;
        p.path = g.filelist[std::size_t(n)];
        p.naturalTwips = g.naturalsize[std::size_t(n)];
        const Twips t = twipsOf(thumb);
        p.left = t.left;
        p.top = t.top;
        p.width = t.width;
        p.height = t.height;
        p.framed = thumb->hasBorder();
        // A thumbnail marked gone shows an empty box, not the photo, so its image is not kept. The
        // state holds a null thumbnail, and applying it can go to the file again.
        if (!thumb->property(kMissingProperty).toBool())
            p.thumbnail = thumb->picture().image();
        if (const Label *heading = f2.Labelx[n])
            p.heading = captureHeading(heading, g.headingkind[std::size_t(n)]);
        s.photos.push_back(std::move(p));
    }
    const Label *title = f2.Label1;
    s.title.text = title->caption();
    s.title.shown = !title->isHidden();
    const Twips tt = twipsOf(title);
    s.title.left = tt.left;
    s.title.top = tt.top;
    s.title.fontFamily = title->font().family();
    s.title.fontPoints = title->font().pointSizeF();
    s.title.bold = title->font().bold();
    s.title.italic = title->font().italic();
    s.title.opaque = title->isOpaque();
    s.title.backColor = title->backColor();
    s.title.foreColor = foreColorOf(title);

    // The template heading's kind is the panel's labelno.
    s.headingTemplate = captureHeading(f2.Labelx[0], f1.labelno);
    s.thumbnailFramed = f2.Imagex[0]->hasBorder();
    const Twips it = twipsOf(f2.Imagex[0]);
    s.templateLeft = it.left;
    s.templateTop = it.top;
    s.templateWidth = it.width;
    s.templateHeight = it.height;

    const Twips sheet = twipsOf(f2.Picture1);
    s.sheetLeft = sheet.left;
    s.sheetTop = sheet.top;
    s.sheetWidth = sheet.width;
    s.sheetHeight = sheet.height;
    s.sheetColor = f2.Picture1->backColor();
    s.pattern = f1.Combo2->currentText();
    s.patternFile = g.moyofile.toText();
    // The pattern counts as painted when the surface holds any drawing.
    s.patternPainted = !f2.Picture1->drawing().isEmpty();

    s.thumbnailWidthText = f1.Text1->text();
    s.thumbnailHeightText = f1.Text2->text();
    s.mountIndex = f1.scwid11.checkedIndex();
    s.headingFrameIndex = f1.m131.checkedIndex();
    s.headingSizeIndex = f1.m141.checkedIndex();
    s.headingBackIndex = f1.m121.checkedIndex();
    s.photoFrameIndex = f1.m711.checkedIndex();
    s.titleMenuIndex = f1.al11.checkedIndex();
    s.headingMenuIndex = f1.m11.checkedIndex();
    s.sizeMenuIndex = f1.m21.checkedIndex();

    // Layout numbers of the panel and Module1, taken as they are so that applyOperationWindow can
    // put them back.
    s.maxid = f1.maxid;
    s.labelno = f1.labelno;
    s.maxtop = f1.maxtop;
    s.sw = f1.sw;
    s.kankaku = f1.kankaku;
    s.midasicol = f1.midasicol;
    s.topmargin = g.topmargin;
    s.hgap = g.hgap;
    s.vgap = g.vgap;
    s.midasix = g.midasix;
    s.midasiy = g.midasiy;
    s.stacking = stackingOf(f2);
    return s;
}

namespace {
// The pattern picture of file in the pattern window, as the build loads it (m1.jpg in place of a
// file that is not there).
void loadPattern(App &app, const QString &file)
{
    QString path = findFileIgnoringCase(file);
    if (path.isEmpty())
        path = findFileIgnoringCase(QStringLiteral("m1.jpg"));
    app.window<Form9>().setPicture(loadPicture(path));
}

void applyTitle(Label *title, const TitleState &t, const TitleState &was)
{
    // Works as applyHeading does, with bold and italic added and no frame. Here was is always
    // given, so only differences are applied.
    const bool fontDiffers = was.fontFamily != t.fontFamily || was.fontPoints != t.fontPoints || was.bold != t.bold
                             || was.italic != t.italic;
    if (fontDiffers) {
        QFont f = title->font();
        f.setFamily(t.fontFamily);
        if (t.fontPoints > 0)
            f.setPointSizeF(t.fontPoints);
        f.setBold(t.bold);
        f.setItalic(t.italic);
        title->setFont(f);
    }
    if (was.backColor != t.backColor || was.opaque != t.opaque) {
        title->setBackColorKeepingStyle(t.backColor);
        title->setOpaque(t.opaque);
    }
    if (was.foreColor != t.foreColor)
        setForeColor(title, t.foreColor);
    if (fontDiffers || was.text != t.text)
        title->setCaption(t.text);
    if (was.left != t.left || was.top != t.top)
        moveTwips(title, t.left, t.top);
    if (was.shown != t.shown)
        title->setHidden(!t.shown);
}

void applySurface(App &app, const SheetState &state, const SheetState &was)
{
    OperationPanel &f1 = app.panel();
    Form2 &f2 = app.window<Form2>();
    if (was.sheetLeft != state.sheetLeft || was.sheetTop != state.sheetTop || was.sheetWidth != state.sheetWidth
        || was.sheetHeight != state.sheetHeight)
        setTwips(f2.Picture1, state.sheetLeft, state.sheetTop, state.sheetWidth, state.sheetHeight);
    // A new colour wipes what was painted, as the colour window does; so does another pattern.
    const bool colourDiffers = was.sheetColor != state.sheetColor;
    const bool patternDiffers = was.patternFile != state.patternFile;
    if (colourDiffers) {
        f1.Label11->setBackColor(state.sheetColor);
        f2.setBackColor(state.sheetColor);
        f2.Picture1->setBackColor(state.sheetColor);
    }
    // Wiped when the colour changes, or when a painted pattern is to be unpainted or replaced. A
    // pattern painted before and after, with the same file and colour, stays as it is.
    if (colourDiffers || (was.patternPainted && (!state.patternPainted || patternDiffers))) {
        f2.cls();
        f2.Picture1->cls();
    }
    // The picture is loaded before the painting below, so that painting uses the wanted file. It
    // is also loaded when the pattern window has none yet.
    if (patternDiffers || app.window<Form9>().picture().isNull())
        loadPattern(app, state.patternFile);
    app.module1().moyofile = DynValue(state.patternFile);
    // Paints when something above wiped the surface or it was not painted before. For example,
    // with the pattern painted both times and only the colour changed, the surface was wiped above
    // and is painted again here.
    if (state.patternPainted && (colourDiffers || patternDiffers || !was.patternPainted))
        paintSheetPattern(app);
    if (f1.Combo2->currentText() != state.pattern)
        f1.Combo2->setEditText(state.pattern);
}

void applyOperationWindow(App &app, const SheetState &state)
{
    OperationPanel &f1 = app.panel();
    Module1 &g = app.module1();
    if (f1.Text1->text() != state.thumbnailWidthText)
        f1.Text1->setText(state.thumbnailWidthText);
    if (f1.Text2->text() != state.thumbnailHeightText)
        f1.Text2->setText(state.thumbnailHeightText);
    setMenu(f1.scwid11, state.mountIndex);
    setMenu(f1.m131, state.headingFrameIndex);
    setMenu(f1.m141, state.headingSizeIndex);
    setMenu(f1.m121, state.headingBackIndex);
    setMenu(f1.m711, state.photoFrameIndex);
    setMenu(f1.al11, state.titleMenuIndex);
    setMenu(f1.m11, state.headingMenuIndex);
    setMenu(f1.m21, state.sizeMenuIndex);
    // The m221 menu takes the kankaku value itself as its index.
    setMenu(f1.m221, state.kankaku);
    // The state's values are narrowed back to the panel's and Module1's 16-bit fields.
    f1.maxid = std::int16_t(state.maxid);
    f1.labelno = std::int16_t(state.labelno);
    f1.maxtop = state.maxtop;
    f1.sw = state.sw;
    f1.kankaku = std::int16_t(state.kankaku);
    f1.midasicol = std::int16_t(state.midasicol);
    g.topmargin = std::int16_t(state.topmargin);
    g.hgap = std::int16_t(state.hgap);
    g.vgap = std::int16_t(state.vgap);
    g.midasix = std::int16_t(state.midasix);
    g.midasiy = std::int16_t(state.midasiy);
    // A selected photo that is no longer there is no longer selected.
    bool ok = false;
    // Label2 holds the selected photo's number as text; text that is not a number is left alone.
    const int selected = f1.Label2->caption().toInt(&ok);
    if (ok && !state.photo(selected))
        f1.Label2->setCaption(QString());
}
} // namespace

QStringList applySheet(App &app, const SheetState &state)
{
    // The windows as they are now serve as was, so only what differs from them is changed.
    return applySheet(app, state, captureSheet(app));
}

QStringList applySheet(App &app, const SheetState &state, const SheetState &was)
{
    OperationPanel &f1 = app.panel();
    Form2 &f2 = app.window<Form2>();
    Module1 &g = app.module1();
    const double ratio = screenPixelRatio();
    QStringList missing;

    // When many thumbnails come or go the sheet is painted again once, at the end; a few changed
    // repaint only where they were and are.
    std::size_t comingOrGoing = 0;
    // A photo counts once when it is in only one of the two states. With 20 photos removed and
    // none added the count is 20, above 16, so updates stop until the end.
    for (const PhotoState &p : was.photos)
        comingOrGoing += state.photo(p.number) ? 0 : 1;
    for (const PhotoState &p : state.photos)
        comingOrGoing += was.photo(p.number) ? 0 : 1;
    const bool wholeSheet = comingOrGoing > kFewPhotos;
    if (wholeSheet)
        f2.Picture1->setUpdatesEnabled(false);
    // Headings go when their photo goes or the state wants none for it.
    for (const PhotoState &p : was.photos) {
        const PhotoState *wanted = state.photo(p.number);
        // The file list keeps the name, as removing a photo by hand does.
        if (!wanted)
            f2.Imagex.unload(p.number);
        if (!wanted || !wanted->heading)
            f2.Labelx.unload(p.number);
    }

    // The photos that come without a thumbnail and do not show that picture at that size already
    // are decoded on worker threads, all at once, while the others are placed.
    std::vector<std::size_t> decoded;
    std::vector<QString> paths;
    std::vector<QSize> sizes;
    // decoded holds indices into state.photos in ascending order. A photo without a thumbnail that
    // already shows the same file at the wanted bitmap size keeps its picture and is not decoded.
    for (std::size_t i = 0; i < state.photos.size(); ++i) {
        const PhotoState &p = state.photos[i];
        if (!p.thumbnail.isNull())
            continue;
        const QSize pixels = thumbnailBitmapSize(p.width, p.height, state.sw, ratio);
        const PhotoState *shown = was.photo(p.number);
        if (shown && shown->path == p.path && shown->thumbnail.size() == pixels)
            continue;
        decoded.push_back(i);
        paths.push_back(p.path);
        sizes.push_back(pixels);
    }
    std::unique_ptr<ThumbnailCache> cache;
    std::unique_ptr<ThumbnailPrefetch> prefetch;
    // The prefetch is made only when something is to be decoded. The cache exists only when the
    // panel's thumbnailCache is on, and is passed as null otherwise.
    if (!paths.empty()) {
        if (f1.thumbnailCache)
            cache = std::make_unique<ThumbnailCache>();
        prefetch = std::make_unique<ThumbnailPrefetch>(paths, twipsPerPixelX(), sizes, cache.get(), int(paths.size()),
                                                       f1.thumbnailDecoder);
    }

    // Because decoded is ascending, next meets i exactly at the photos queued for decoding, and
    // their results are taken in that order.
    std::size_t next = 0;
    for (std::size_t i = 0; i < state.photos.size(); ++i) {
        const PhotoState &p = state.photos[i];
        const auto n = std::size_t(p.number);
        const PhotoState *shown = was.photo(p.number);
        ImageBox *thumb = f2.Imagex.load(p.number);
        // A thumbnail new to the sheet, or moved or resized, gets its place and size.
        if (!shown || shown->left != p.left || shown->top != p.top || shown->width != p.width
            || shown->height != p.height)
            setTwips(thumb, p.left, p.top, p.width, p.height);
        if (!shown || shown->framed != p.framed)
            thumb->setBorder(p.framed);
        if (next < decoded.size() && decoded[next] == i) {
            ThumbnailPrefetch::Result r = prefetch->take(next);
            // A failed decode shows an empty box of the size asked for, is marked gone, and its
            // path goes into the returned list.
            const bool gone = !r.ok;
            thumb->setPicture(
                Picture::fromImage(gone ? emptyFrame(sizes[next], ratio) : forScreen(std::move(r.thumbnail), ratio)));
            thumb->setProperty(kMissingProperty, gone);
            if (gone)
                missing << p.path;
            ++next;
        } else if (!p.thumbnail.isNull() && (!shown || shown->thumbnail.cacheKey() != p.thumbnail.cacheKey())) {
            thumb->setPicture(Picture::fromImage(p.thumbnail));
            thumb->setProperty(kMissingProperty, false);
        }
        // Every photo of the state writes its file and natural size, whether or not its picture
        // changed.
        g.filelist[n] = p.path;
        g.naturalsize[n] = p.naturalTwips;
        if (thumb->isHidden())
            thumb->show();
        if (p.heading) {
            Label *heading = f2.Labelx[p.number];
            // The old heading state is used only when the photo had a heading and its label is
            // still loaded; otherwise applyHeading sets every property.
            const HeadingState *before = shown && shown->heading && heading ? &*shown->heading : nullptr;
            if (!heading) {
                // A newly loaded heading is raised above what is on the sheet.
                heading = f2.Labelx.load(p.number);
                heading->raise();
            }
            applyHeading(heading, *p.heading, before);
            g.headingkind[n] = std::int16_t(p.heading->kind);
        }
    }
    // The prefetch goes here, before the cache it was handed, which lives to the end of the
    // function.
    prefetch.reset();

    // Editing raises thumbnails and headings: they lie over each other as they did. The longest
    // start of the wanted order that already lies in that order stays; the rest is raised in
    // turn (one photo raised by a command is one raise).
    if (!state.stacking.empty()) {
        const std::vector<int> now = stackingOf(f2);
        if (now != state.stacking) {
            // kept counts how much of the wanted order's start is found, in order, in the current
            // order. With now 1, -1, 2, -2 and wanted 2, 1, -1, -2, only 2 is found, so 1, -1 and
            // -2 are raised in turn, giving 2, 1, -1, -2.
            std::size_t kept = 0;
            for (std::size_t at = 0; at < now.size() && kept < state.stacking.size(); ++at)
                if (now[at] == state.stacking[kept])
                    ++kept;
            for (std::size_t i = kept; i < state.stacking.size(); ++i) {
                const int k = state.stacking[i];
                // Positive entries are thumbnails and negative ones headings. An entry whose
                // control is not loaded is skipped.
                QWidget *w = k > 0 ? static_cast<QWidget *>(f2.Imagex[k]) : f2.Labelx[-k];
                if (w)
                    w->raise();
            }
        }
    }

    applyTitle(f2.Label1, state.title, was.title);
    // The template heading is applied against its old state, so only what differs changes.
    applyHeading(f2.Labelx[0], state.headingTemplate, &was.headingTemplate);
    if (was.thumbnailFramed != state.thumbnailFramed)
        f2.Imagex[0]->setBorder(state.thumbnailFramed);
    if (was.templateLeft != state.templateLeft || was.templateTop != state.templateTop
        || was.templateWidth != state.templateWidth || was.templateHeight != state.templateHeight)
        setTwips(f2.Imagex[0], state.templateLeft, state.templateTop, state.templateWidth, state.templateHeight);
    applySurface(app, state, was);
    applyOperationWindow(app, state);
    // Updates come back only after every change, so the sheet is painted once.
    if (wholeSheet)
        f2.Picture1->setUpdatesEnabled(true);
    return missing;
}

void changeSheet(App &app, const std::function<void(SheetState &)> &edit)
{
    // The capture serves both as the starting copy and as was, so applySheet changes only what
    // edit changed; the list of missing files is dropped.
    const SheetState was = captureSheet(app);
    SheetState state = was;
    edit(state);
    applySheet(app, state, was);
}

} // namespace talmo
