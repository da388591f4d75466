#pragma once
// "Let pending events run": long loops call doEvents() between steps so that progress repaints
// and keys (ESC) and clicks are seen. Tests replace the handler to act in the middle of a loop
// (press ESC after the second model, count the calls).

#include <functional>

namespace events {

// Runs the installed handler; by default processes every pending window event once.
void doEvents();

// Installs a handler in place of the default; an empty function restores the default.
void setHandler(std::function<void()> handler);

// The default: pending events of the desktop loop, posted events included.
void processPending();

}  // namespace events
