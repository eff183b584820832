// The single-save window: holds the cut of the single image that is saved.
#pragma once

#include "shell/app_form.h"

namespace talmo {

class Form10 : public AppForm {
    Q_OBJECT
public:
    explicit Form10(App &app);
};

} // namespace talmo
