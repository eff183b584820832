// The save-name window: the file name and JPG quality of a save.
#pragma once

#include "shell/app_form.h"

namespace talmo {

class Form8 : public AppForm {
    Q_OBJECT
public:
    explicit Form8(App &app);
};

} // namespace talmo
