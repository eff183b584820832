#include "output/form10.h"

#include "platform/fonts.h"

namespace talmo {

Form10::Form10(App &app) : AppForm(app, 10, QStringLiteral("Form10"))
{
    setCaption(QStringLiteral("保存用1枚画像表示"));
    setFont(makeFont(kGothic, 9.75));
    setTwips(this, 0, 0, 5000, 4000);
}

} // namespace talmo
