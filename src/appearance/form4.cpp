#include "appearance/form4.h"

#include "appearance/colours.h"
#include "platform/fonts.h"
#include "platform/vbmath.h"
#include "sheet/form2.h"
#include "sheet/sheet_view.h"
#include "viewer/form3.h"
#include "workspace/app.h"
#include "workspace/operation_panel.h"

#include <QDir>
#include <QMouseEvent>

namespace talmo {

namespace {
QColor qColor(const Rgb &c)
{
    return QColor(c.r, c.g, c.b);
}

// The chart picture beside the program; without it the chart box stays plain.
const char kChartFile[] = "colour-chart.png";
} // namespace

Form4::Form4(App &app) : AppForm(app, kNumber, QStringLiteral("Form4"))
{
    setKeepReachable(true);
    setCaption(QStringLiteral("背景色指定"));
    setFont(makeFont(kGothic, 9.75));
    // No minimise and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setTwips(this, 0, 0, 5460, 3300);
    setBackColor(qColor(kColourWindowGrey));
    setAutoRedraw(true);
    QWidget *c = client();
    c->installEventFilter(this);

    auto *first = new Label(c, false);
    first->setObjectName(QStringLiteral("Labelx"));
    setTwips(first, 120, 240, 280, 240);
    first->setBackColor(qColor(swatchColour(0)));
    first->installEventFilter(this);
    Labelx.setTemplate(first);

    Picture1 = new PictureBox(c);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setBorder(true);
    Picture1->setBackColor(palette().color(QPalette::Window));
    setTwips(Picture1, 120, 2160, 5295, 1095);
    Picture1->setPicture(loadPicture(QDir(app.programDir()).filePath(QString::fromLatin1(kChartFile))));
    connect(Picture1, &MouseArea::mouseDown, this, &Form4::Picture1_MouseDown);
    connect(Picture1, &MouseArea::clicked, this, &Form4::Picture1_Click);
}

void Form4::Form_Load()
{
    // The palette row, with the numbers 0 to 15 over the swatches' left edges.
    for (int j = 1; j <= kSwatchesPerRow; ++j) {
        const Twips previous = twipsOf(Labelx[j - 1]);
        print(previous.left, 15, QString::number(j - 1));
        if (j == kSwatchesPerRow)
            break;
        newSwatch(j, double(previous.left) + previous.width, previous.top, qColor(swatchColour(j)));
    }
    // The four ramps: each row starts under swatch 0 and continues to the right.
    for (int first = kSwatchesPerRow; first < kSwatchCount; first += kSwatchesPerRow) {
        const double top = swatchRowTop(first);
        newSwatch(first, twipsOf(Labelx[0]).left, top, qColor(swatchColour(first)));
        for (int i = first + 1; i < first + kSwatchesPerRow; ++i) {
            const Twips previous = twipsOf(Labelx[i - 1]);
            newSwatch(i, double(previous.left) + previous.width, top, qColor(swatchColour(i)));
        }
    }
    print(150, 1820, QStringLiteral("指定色をクリックしてください。"));
}

Label *Form4::newSwatch(int index, double left, double top, const QColor &color)
{
    Label *swatch = Labelx.load(index);
    setTwipsLeft(swatch, left);
    setTwipsTop(swatch, top);
    swatch->setBackColor(color);
    swatch->installEventFilter(this);
    swatch->show();
    return swatch;
}

void Form4::print(double x, double y, const QString &text)
{
    drawNatural(textPicture(text, font(), palette().color(QPalette::WindowText)), x, y);
}

void Form4::showColourWindow()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        // Where the window system puts new windows, at the designed size.
        setAttribute(Qt::WA_Moved, false);
        const Twips t = twipsOf(this);
        setFixedSize(twipsToPixelsX(t.width), twipsToPixelsY(t.height));
    }
    bringToFront();
}

void Form4::Picture1_MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, double x, double y)
{
    xc = cint(x);
    yc = cint(y);
}

void Form4::Picture1_Click()
{
    // A press on the box's border is no point of the chart: nothing is picked.
    const QColor c = Picture1->point(xc, yc);
    if (c.isValid())
        pick(c);
}

void Form4::Labelx_Click(int index)
{
    if (Label *swatch = Labelx[index])
        pick(swatch->backColor());
}

void Form4::Form_Click()
{
    pick(qColor(kColourWindowGrey));
}

void Form4::pick(const QColor &color)
{
    App &a = app();
    // Every target that is not there is skipped; the window unloads all the same.
    auto *f1 = dynamic_cast<OperationPanel *>(a.loaded(1));
    auto *f2 = static_cast<Form2 *>(a.loaded(2));
    auto *f3 = static_cast<Form3 *>(a.loaded(3));
    const bool sheetShown = f1 && f2;
    if (f1 && f1->midasicol == 1) {
        // Heading mode: the template, so that later headings copy the colour, every heading on the
        // sheet and the album title, each keeping whether its background shows.
        if (sheetShown)
            changeSheet(a, [&](SheetState &s) {
                s.headingTemplate.backColor = color;
                for (PhotoState &p : s.photos)
                    if (p.heading)
                        p.heading->backColor = color;
                s.title.backColor = color;
                s.midasicol = 0;
            });
        a.unload(this);
        f1->midasicol = 0;
        return;
    }
    if (f1)
        f1->Label11->setBackColor(color);
    // A new background colour wipes what was painted on the sheet and its window: the pattern tiles
    // go until the next build paints them again.
    if (sheetShown)
        changeSheet(a, [&](SheetState &s) {
            s.sheetColor = color;
            s.patternPainted = false;
        });
    if (f3)
        f3->setBackColor(color);
    a.unload(this);
}

bool Form4::completesClick(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        pressedOn_ = watched;
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease || pressedOn_ != watched)
        return false;
    pressedOn_ = nullptr;
    auto *w = static_cast<QWidget *>(watched);
    return w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!isUnloading() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        const bool click = completesClick(watched, event);
        if (click) {
            if (watched == client()) {
                Form_Click();
            } else {
                for (int i : Labelx.indices())
                    if (Labelx[i] == watched) {
                        Labelx_Click(i);
                        break;
                    }
            }
        }
        // The press and release of a swatch or the background end here: a swatch's release
        // would otherwise travel on to the background and pick its grey as well.
        return true;
    }
    return AppForm::eventFilter(watched, event);
}

} // namespace talmo
