// The title window: the album title's text, font and size.
#pragma once

#include "shell/app_form.h"

namespace talmo {

class Form6 : public AppForm {
    Q_OBJECT
public:
    explicit Form6(App &app);
};

} // namespace talmo
