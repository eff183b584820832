#include "output/form8.h"

#include "platform/fonts.h"

namespace talmo {

Form8::Form8(App &app) : AppForm(app, 8, QStringLiteral("Form8"))
{
    setCaption(QStringLiteral("保存ファイル名入力"));
    setFont(makeFont(kGothic, 9.75));
    setTwips(this, 0, 0, 3810, 3375);
}

} // namespace talmo
