// Yielding to the window system, and the key preview of windows.
#pragma once

namespace talmo {

// Lets pending window events and repaints run. Handlers may be re-entered here.
void doEvents();

} // namespace talmo
