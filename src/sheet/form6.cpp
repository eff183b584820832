/*
 * Sets up the album title dialog as a fixed-size window holding a title text box, a font-name
 * combo, a font-size combo and an ＯＫ button. Form_Load fills both combos with their choices and
 * copies the sheet's current title text and background colour into the text box. Leaving with ＯＫ
 * and closing with the close box both only hide the window, so every entry is kept; okClicked
 * records which of the two happened last.
 */
#include "sheet/form6.h"

#include "platform/fonts.h"
#include "sheet/form2.h"
#include "workspace/app.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace talmo {

Form6::Form6(App &app) : AppForm(app, kNumber, QStringLiteral("Form6"))
{
    setKeepReachable(true);
    setCaption(QStringLiteral("組写真アルバム題名入力"));
    setFont(makeFont(kPGothic, 9.75));
    // Fixed single border, no minimise and no maximise button; placed by the window system.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is given in twips and converted to pixels, then fixed so the dialog cannot be
    // resized.
    resize(twipsToPixelsX(4350), twipsToPixelsY(1755));
    setFixedSize(size());
    QWidget *c = client();
    const QFont gothic = makeFont(kGothic, 9.75);

    Text1 = new QLineEdit(c);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(makeFont(kGothic, 15.75, true));
    setTwips(Text1, 240, 120, 3855, 495);
    Label3 = makeLabel(c, "Label3", QStringLiteral("フォント集類"), {240, 720, 1575, 255}, QColor(), false, &gothic);
    Combo2 = makeCombo(c, "Combo2", {1800, 720, 2295, 315});
    Combo2->setFont(gothic);
    Label2 = makeLabel(c, "Label2", QStringLiteral("フォントサイズ"), {240, 1200, 1575, 255}, QColor(), false, &gothic);
    Combo1 = makeCombo(c, "Combo1", {1800, 1200, 1455, 315});
    Combo1->setFont(gothic);
    Command1 = makeButton(c, QStringLiteral("Command1"), QStringLiteral("ＯＫ"), {3360, 1200, 735, 375});
    Command1->setFocusPolicy(Qt::StrongFocus);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
}

void Form6::Form_Load()
{
    // The sizes are added as text items, smallest first; 16 is then shown as the starting size.
    for (const char *size : {"12", "14", "16", "18", "20", "24", "28", "32", "36", "40", "50"})
        Combo1->addItem(QString::fromLatin1(size));
    Combo1->setEditText(QStringLiteral("16"));
    Combo2->addItems({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("標準ゴシック"),
                      QStringLiteral("標準明朝"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"),
                      QStringLiteral("HGP創英角ｺﾞｼｯｸUB"), QStringLiteral("HGP創英角ﾎﾟｯﾌﾟ体"),
                      QStringLiteral("HG正楷書体-PRO"), QStringLiteral("HG丸ｺﾞｼｯｸM-PRO")});
    Combo2->setEditText(QStringLiteral("標準ゴシック"));
    // The text box takes the title's colour and text once; later openings show what was left.
    const Label *title = app().window<Form2>().Label1;
    setBackground(Text1, title->palette().color(QPalette::Window));
    Text1->setText(title->caption());
}

void Form6::Command1_Click()
{
    // Set before hiding, so that anything reacting to the hide already sees the ＯＫ.
    okClicked = true;
    hide();
}

void Form6::closeEvent(QCloseEvent *e)
{
    // Ignoring the event keeps the window from closing, so hide() alone takes it off screen and
    // its entries stay.
    e->ignore();
    okClicked = false;
    hide();
}

} // namespace talmo
