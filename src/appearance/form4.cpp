#include "appearance/form4.h"

#include "platform/fonts.h"

namespace talmo {

Form4::Form4(App &app) : AppForm(app, 4, QStringLiteral("Form4"))
{
    setCaption(QStringLiteral("背景色指定"));
    setFont(makeFont(kGothic, 9.75));
    setTwips(this, 0, 0, 5460, 3300);
}

} // namespace talmo
