/*
 * Provides the settings window for the five layout numbers, which are top margin, horizontal gap,
 * vertical gap, heading x and heading y. Each number is an editable combo, and the combos sit in
 * two frames drawn in the classic etched style by ClassicFrame. The constructor lays out the
 * controls in twips, and Form_Load fills in the offered values. ＯＫ checks all five texts as 16-bit
 * integers before copying them into Module1 and hiding the window. 初期値呼出 only resets the texts,
 * and 値保存 asks Module1 to write its settings.
 */
#include "shell/form7.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/vbmath.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>

namespace talmo {

namespace {
// A frame as the classic toolkit draws it: an etched line round the whole control whose top edge
// runs through the middle of the caption and is broken where the caption stands (the style's own
// group box puts its title above the line instead).
class ClassicFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // Draws the frame by hand instead of through the style. For example, with a font 16 pixels
    // high, top is 8: the dark line runs at y 8 and the light one at y 9, and the caption is
    // centred in the 16-pixel band from y 0, so the line passes through the middle of the text.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int top = fm.height() / 2;
        // Two pixels are held back so that the light line, drawn one pixel further right and down,
        // still ends inside the widget at width-1 and height-1.
        const int right = width() - 2, bottom = height() - 2;
        const int textLeft = kCaptionIndent, textRight = textLeft + fm.horizontalAdvance(title());
        const bool hasCaption = !title().isEmpty();
        // The etched look: a dark line with a light one a pixel below and to the right.
        const std::pair<QColor, int> lines[] = {{palette().color(QPalette::Dark), 0},
                                                {palette().color(QPalette::Light), 1}};
        for (const auto &[colour, d] : lines) {
            p.setPen(colour);
            p.drawLine(d, top + d, d, bottom + d);
            p.drawLine(d, bottom + d, right + d, bottom + d);
            p.drawLine(right + d, top + d, right + d, bottom + d);
            if (hasCaption) {
                // For a caption 60 pixels wide, the text spans x 8 to 68, so the top line stops at
                // 6 and starts again at 70.
                p.drawLine(d, top + d, textLeft - kCaptionGap, top + d);
                p.drawLine(textRight + kCaptionGap, top + d, right + d, top + d);
            } else {
                p.drawLine(d, top + d, right + d, top + d);
            }
        }
        p.setPen(palette().color(QPalette::WindowText));
        // The text is drawn after the lines, and only over the gap they leave.
        p.drawText(QRect(textLeft, 0, textRight - textLeft, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
    }

private:
    static constexpr int kCaptionIndent = 8; // pixels from the left edge to the caption
    static constexpr int kCaptionGap = 2; // line left clear on either side of it
};

// The frame is created as a child of parent, so Qt's parent ownership deletes it with the window.
QGroupBox *makeFrame(QWidget *parent, const char *name, const QString &caption, const Twips &t)
{
    auto *f = new ClassicFrame(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    setTwips(f, t);
    return f;
}

} // namespace

Form7::Form7(App &app) : AppForm(app, kNumber, QStringLiteral("Form7"))
{
    setKeepReachable(true);
    setCaption(QStringLiteral("詳細設定"));
    setFont(makeFont(kGothic, 9.75));
    // Fixed single border, no minimise and no maximise button; placed by the window system.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The client size is given in twips and converted to pixels. setFixedSize after the resize
    // then locks the window at that size.
    const Twips size{0, 0, 3240, 4215};
    resize(twipsToPixelsX(size.width), twipsToPixelsY(size.height));
    setFixedSize(this->size());
    QWidget *c = client();

    // The controls inside each frame take the frame as parent, so their twips are measured from
    // the frame's corner, not the window's.
    Frame1 = makeFrame(c, "Frame1", QStringLiteral("組写真レイアウト仕様"), {120, 120, 3015, 2055});
    Label1 = makeLabel(Frame1, "Label1", QStringLiteral("上余白"), {120, 360, 855, 495});
    Combo1 = makeCombo(Frame1, "Combo1", {1200, 360, 975, 315});
    // Labels 6 to 10 only show fixed texts, and these match the defaults that Command2 puts back.
    Label6 = makeLabel(Frame1, "Label6", QStringLiteral("720"), {2280, 360, 495, 495});
    Label2 = makeLabel(Frame1, "Label2", QStringLiteral("横間隔"), {120, 960, 855, 375});
    Combo2 = makeCombo(Frame1, "Combo2", {1200, 840, 975, 315});
    Label7 = makeLabel(Frame1, "Label7", QStringLiteral("120"), {2280, 960, 495, 375});
    Label3 = makeLabel(Frame1, "Label3", QStringLiteral("縦間隔"), {120, 1560, 855, 375});
    Combo3 = makeCombo(Frame1, "Combo3", {1200, 1440, 975, 315});
    Label8 = makeLabel(Frame1, "Label8", QStringLiteral("350"), {2280, 1560, 495, 375});

    Frame2 = makeFrame(c, "Frame2", QStringLiteral("見出レイアウト仕様"), {120, 2280, 3015, 1335});
    Label4 = makeLabel(Frame2, "Label4", QStringLiteral("横位置"), {120, 360, 855, 375});
    Combo4 = makeCombo(Frame2, "Combo4", {1200, 360, 975, 315});
    Label9 = makeLabel(Frame2, "Label9", QStringLiteral("0"), {2400, 480, 450, 375});
    Label5 = makeLabel(Frame2, "Label5", QStringLiteral("高位置"), {120, 840, 735, 375});
    Combo5 = makeCombo(Frame2, "Combo5", {1200, 840, 975, 315});
    Label10 = makeLabel(Frame2, "Label10", QStringLiteral("  -280"), {2280, 720, 450, 375});

    Command2 = makeButton(c, "Command2", QStringLiteral("初期値呼出"), {120, 3720, 1215, 375});
    Command3 = makeButton(c, "Command3", QStringLiteral("値保存"), {1335, 3720, 975, 375});
    Command1 = makeButton(c, "Command1", QStringLiteral("ＯＫ"), {2310, 3720, 735, 375});
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form7::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form7::Command3_Click);
}

void Form7::Form_Load()
{
    // The lists only offer choices. ＯＫ reads each combo's current text, not its position in the
    // list.
    Combo1->addItems({"400", "500", "720", "900", "1200", "1500", "1800", "2100", "2500"});
    Combo2->addItems({"0", "30", "50", "80", "120", "160", "200", "250", "350", "500", "700"});
    Combo3->addItems({"200", "250", "300", "350", "450", "600", "800", "1200"});
    Combo4->addItems({"-100", "-50", "0", "50", "100", "150", "200", "300", "400"});
    Combo5->addItems({"-400", "-360", "-320", "-280", "-240", "-150", "0", "50", "80", "120"});
}

void Form7::Command1_Click()
{
    // All five are checked before any is applied: a bad one leaves the values in use as they were
    // and the window open on it.
    QComboBox *combos[5] = {Combo1, Combo2, Combo3, Combo4, Combo5};
    // The caption of each row's label names the bad value in the message.
    Label *names[5] = {Label1, Label2, Label3, Label4, Label5};
    std::int16_t values[5];
    for (int k = 0; k < 5; ++k) {
        // An empty result means the text is not usable, for example 40000, which lies outside the
        // range the message names.
        const auto v = parseInt16(combos[k]->currentText());
        if (!v) {
            app().dialogs().message(
                QStringLiteral("「%1」の値「%2」は使えません。-32768 から 32767 までの数を入力してください。")
                    .arg(names[k]->caption(), combos[k]->currentText()),
                Dialogs::OkOnly, kMessageTitle);
            // Focus goes back to the first bad combo. Because the method returns here, nothing is
            // copied and the window stays open.
            combos[k]->setFocus();
            return;
        }
        values[k] = *v;
    }
    hide();
    Module1 &g = app().module1();
    // The values are stored in the same order as the settings file's items.
    g.topmargin = values[0];
    g.hgap = values[1];
    g.vgap = values[2];
    g.midasix = values[3];
    g.midasiy = values[4];
}

void Form7::closeEvent(QCloseEvent *e)
{
    // The close is refused so that the window object and its texts survive, and it is then hidden
    // just as ＯＫ hides it.
    e->ignore();
    hide();
}

void Form7::Command2_Click()
{
    // Only the texts change here. Module1 keeps its values until ＯＫ copies these texts into it.
    Combo1->setEditText(QStringLiteral("720"));
    Combo2->setEditText(QStringLiteral("120"));
    Combo3->setEditText(QStringLiteral("350"));
    Combo4->setEditText(QStringLiteral("0"));
    Combo5->setEditText(QStringLiteral("-280"));
}

void Form7::Command3_Click()
{
    // No combo text is applied first, so edits that ＯＫ has not yet copied into Module1 are not
    // what this call starts from.
    app().module1().writeini();
}

} // namespace talmo
