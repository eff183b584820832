// A window of this program: a platform window that knows the application owning it, so that its
// handlers can reach the other windows and the shared module.
#pragma once

#include "platform/form.h"

namespace talmo {

class App;

// No Q_OBJECT of its own: it adds no signals, and the windows derived from it declare theirs.
class AppForm : public Form {
public:
    AppForm(App &app, int number, const QString &objectName) : Form(number, objectName), app_(app) {}
    App &app() const { return app_; }

private:
    App &app_;
};

} // namespace talmo
