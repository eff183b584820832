#include "output/form5.h"

#include "platform/fonts.h"

namespace talmo {

Form5::Form5(App &app) : AppForm(app, 5, QStringLiteral("Form5"))
{
    setCaption(QStringLiteral("一覧画像アルバム化一時画像"));
    setFont(makeFont(kGothic, 9.75));
    setTwips(this, 0, 0, 8460, 5175);
}

} // namespace talmo
