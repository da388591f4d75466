#pragma once
// "Let pending events run": long loops call doEvents() between steps so that progress repaints
// and keys (ESC) and clicks are seen. Tests replace the handler to act in the middle of a loop
// (press ESC after the second model, count the calls).

#include <functional>

namespace events {

// Runs the installed handler; by default processes every pending window event once.
void doEvents();

// The same for a loop that must not be interrupted by the user: by default every pending event
// except the user's input (keys, mouse, touch) runs, so repaints and timers go on while clicks
// and keys wait until the loop is over. Runs the installed handler instead when there is one.
void doEventsWithoutInput();

// Installs a handler in place of the default; an empty function restores the default.
void setHandler(std::function<void()> handler);

// The default: pending events of the desktop loop, posted events included.
void processPending();

}  // namespace events
