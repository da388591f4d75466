#pragma once
// The program's start: folders, printer defaults, an empty WORK/, three seconds of start
// screen, then the main window. From then on the desktop loop drives the forms.

// Registers the shell's forms by name (frmStart, frmMenu, frmTableMenu, frmVersion, frmSplash,
// frmIcon).
void registerShellForms();

struct StartOptions {
    int splashMillis = 3000;   // how long the start screen stays (tests pass 0)
};

enum class StartResult {
    Running,          // the main window is shown
    FoldersMissing,   // a folder beside the program could not be made; the main window is shown
    Refused,          // WORK/ is a symbolic link: the user was told, nothing was touched, the
                      // program must end
};

// The start-up routine. Reads the edition switches first.
StartResult Main(const StartOptions& options = {});
