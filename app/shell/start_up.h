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

// The start-up routine. Reads the edition switches first. The default printer is asked for on
// a worker meanwhile: nothing waits for the print server.
StartResult Main(const StartOptions& options = {});

// Takes the default printer that the start asked for into PrnDeviceName, once: whatever prints
// or shows the printer settings does this first, waiting for the print server's answer while it
// is still asked, so that a late answer never leaves the user with another printer than the
// default. With waitForIt false it takes the answer only when it is there.
void takeDefaultPrinter(bool waitForIt = true);
