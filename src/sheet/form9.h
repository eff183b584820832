// The pattern window: never shown; holds the background pattern picture of the last build.
#pragma once

#include "workspace/app_form.h"

namespace talmo {

class Form9 : public AppForm {
    Q_OBJECT
public:
    static constexpr int kNumber = 9;
    explicit Form9(App &app);
    void setPicture(const Picture &picture) { picture_ = picture; }
    const Picture &picture() const { return picture_; }

private:
    Picture picture_;
};

} // namespace talmo
