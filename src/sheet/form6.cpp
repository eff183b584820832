#include "sheet/form6.h"

#include "platform/fonts.h"

namespace talmo {

Form6::Form6(App &app) : AppForm(app, 6, QStringLiteral("Form6"))
{
    setCaption(QStringLiteral("組写真アルバム題名入力"));
    setFont(makeFont(kGothic, 9.75));
    setTwips(this, 0, 0, 4350, 1755);
}

} // namespace talmo
