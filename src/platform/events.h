// Yielding to the window system.
#pragma once

namespace talmo {

// Lets pending window events and repaints run. Handlers may be re-entered here.
void doEvents();

// Sleeps until at least one event arrives (from the window system, a timer or
// wakeWindowThread), then handles what is pending.
void waitForEvents();

// From any thread: wakes the window thread out of waitForEvents.
void wakeWindowThread();

} // namespace talmo
