#include "app_state.h"
ApplicationState& appState() { static ApplicationState s; return s; }
void resetApplicationState() { appState() = ApplicationState{}; }
