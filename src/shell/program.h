// The program as one object: the application with its ten windows and the undo history of the
// sheet they show.
#pragma once

#include "workspace/app.h"

namespace talmo {

class Program : public App {
public:
    Program(Dialogs &dialogs, const QString &programDir);
};

} // namespace talmo
