#include "viewer/form3.h"

#include "platform/fonts.h"

namespace talmo {

namespace {
Label *makeLabel(QWidget *parent, const char *name, const QString &caption, double left, double top)
{
    auto *l = new Label(parent, true);
    l->setObjectName(QString::fromLatin1(name));
    l->setTransparent();
    setTwips(l, left, top, 0, 0);
    l->setCaption(caption);
    return l;
}
} // namespace

Form3::Form3(App &app) : AppForm(app, 3, QStringLiteral("Form3"))
{
    setCaption(QStringLiteral("１画像拡大表示"));
    setFont(makeFont(kGothic, 9.75));
    // No border, not in the task bar; shown maximised.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setWindowState(Qt::WindowMaximized);
    QWidget *c = client();
    Image1 = new ImageBox(c, true);
    Image1->setObjectName(QStringLiteral("Image1"));
    setTwips(Image1, 960, 840, 7185, 5880);
    Label3 = makeLabel(c, "Label3", QStringLiteral("画像NO"), 1080, 600);
    Label1 = makeLabel(c, "Label1", QStringLiteral("x0"), 120, 120);
    Label2 = makeLabel(c, "Label2", QStringLiteral("y0"), 120, 360);
    Label5 = makeLabel(c, "Label5", QStringLiteral("x"), 1440, 120);
    Label6 = makeLabel(c, "Label6", QStringLiteral("y"), 1440, 360);
    Label9 = makeLabel(c, "Label9", QStringLiteral("動作"), 2880, 120);
}

} // namespace talmo
