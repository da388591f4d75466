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

// Takes the default printer that the start asked for into PrnDeviceName while no printer is
// chosen there: whatever prints or shows the printer settings does this first, waiting for the
// print server's answer while it is still asked (as a look-up waits, at most until the server
// has been silent for the look-up limit), so that a slow server's answer still gives the user the
// default printer rather than none. With waitForIt false it takes the answer only when it is
// there. An answer not yet there is taken by a later call.
void takeDefaultPrinter(bool waitForIt = true);
