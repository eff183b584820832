// The colour window: swatches and a colour chart; the picked colour goes to the sheet or the headings.
#pragma once

#include "shell/app_form.h"

namespace talmo {

class Form4 : public AppForm {
    Q_OBJECT
public:
    explicit Form4(App &app);
};

} // namespace talmo
