#pragma once
// The program's start: folders, printer defaults, an empty WORK/, three seconds of start
// screen, then the main window. From then on the desktop loop drives the forms.

// Registers the forms of the application core by name (frmStart, frmMenu, frmTableMenu,
// frmVersion, frmSplash, frmIcon).
void registerCoreForms();

struct StartOptions {
    int splashMillis = 3000;   // how long the start screen stays (tests pass 0)
};

// The start-up routine. Reads the edition switches first. Returns false when the folders
// beside the program cannot be made (the main window is shown all the same).
bool Main(const StartOptions& options = {});
