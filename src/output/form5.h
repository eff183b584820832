// The assembly window: never shown; the scratch surface a saved sheet picture is assembled on.
#pragma once

#include "shell/app_form.h"

namespace talmo {

class Form5 : public AppForm {
    Q_OBJECT
public:
    explicit Form5(App &app);
};

} // namespace talmo
