/*
 * Gives the pattern window its caption and its position and size in twips.
 */
#include "sheet/form9.h"

namespace talmo {

Form9::Form9(App &app) : AppForm(app, kNumber, QStringLiteral("Form9"))
{
    setCaption(QStringLiteral("Form9"));
    setTwips(this, 0, 0, 1560, 1185);
}

} // namespace talmo
