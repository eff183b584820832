#include "sheet/form2.h"

#include "platform/fonts.h"
#include "platform/vbmath.h"
#include "sheet/form2_mouse.h"
#include "sheet/layout.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/operation_panel.h"

#include <QLineEdit>
#include <QTimer>

namespace talmo {

Form2::Form2(App &app) : AppForm(app, kNumber, QStringLiteral("Form2"))
{
    setKeepReachable(true);
    setCaption(QStringLiteral(" 組写真"));
    setFont(makeFont(kGothic, 9.75));
    setKeyPreview(true);
    setTwips(this, 165, 450, 9900, 8010);
    QWidget *c = client();

    Picture1 = new PictureBox(c);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoRedraw(true);
    Picture1->setBackColor(palette().color(QPalette::Window));
    setTwips(Picture1, 0, 120, 9900, 7600);

    auto *thumbTemplate = new ImageBox(Picture1, true);
    thumbTemplate->setObjectName(QStringLiteral("Imagex"));
    setTwips(thumbTemplate, 15, 720, 75, 1095);
    Imagex.setTemplate(thumbTemplate);

    auto *headingTemplate = new Label(Picture1, true);
    headingTemplate->setObjectName(QStringLiteral("Labelx"));
    headingTemplate->setBackColor(palette().color(QPalette::Window));
    setTwips(headingTemplate, 120, 120, 0, 0);
    headingTemplate->setCaption(QStringLiteral("Label1"));
    Labelx.setTemplate(headingTemplate);

    Label1 = new Label(Picture1, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(makeFont(kGothic, 18, true));
    // The title's background is the window system's button face, until a heading colour is picked.
    Label1->setBackColor(palette().color(QPalette::Button));
    Label1->setCaption(QStringLiteral("アルバム一覧表示"));

    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    setTwips(Text1, 120, 120, 2055, 285);
    Text2 = new QLineEdit(Picture1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(makeFont(kGothic, 15.75, true));
    setTwips(Text2, 120, 120, 3855, 495);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);

    connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_KeyPress(13); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text2_KeyPress(13); });
    mouse_ = std::make_unique<SheetMouse>(*this);
}

Form2::~Form2() = default;

void Form2::Form_Load()
{
    // The template thumbnail is never shown.
    Imagex[0]->hide();
    // The album title: hidden, centred over the designed width of the window.
    setTwipsTop(Label1, 50);
    setTwipsLeft(Label1, roundEven((9900 - twipsOf(Label1).width) / 2.0));
    Label1->hide();
    // The title editor stays hidden until the title is double-clicked.
    Text2->hide();
    // The pattern painted on the window stays when it is covered.
    setAutoRedraw(true);
}

void Form2::Form_Unload()
{
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10})
        app().unload(n);
}

void Form2::Form_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    // F1 brings the operation window forward, F2 this one.
    Form *target = keyCode == kKeyF1 ? &app().panel().window() : keyCode == kKeyF2 ? this : nullptr;
    if (target) {
        target->setNormalState();
        target->bringToFront();
    }
}

void Form2::Timer1_Timer()
{
    // Once per start: the window comes back down the 400 twips it was lifted.
    setTwipsTop(this, double(twipsOf(this).top) + 400);
    Timer1->stop();
}

void Form2::showSheet()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        setAttribute(Qt::WA_Moved, false); // the window system chooses where it first shows
        // Where the window system puts new windows: let it choose, keeping the designed size.
        const Twips t = twipsOf(this);
        resize(twipsToPixelsX(t.width), twipsToPixelsY(t.height));
    }
    if (!isVisible())
        show();
}

bool Form2::isDraggingSheet() const
{
    return mouse_->isDragging();
}

QRect Form2::sheetOutline() const
{
    return mouse_->outlineRect();
}

} // namespace talmo
