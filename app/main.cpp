// VOKT: the cutting planner's program entry.
#include <QApplication>
#include <QMainWindow>

#include "app_state.h"
#include "fonts.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VOKT"));
    fonts::installSubstitutions();
    fonts::installJapaneseTranslation(app);

    resetApplicationState();
    appfolders::setUp();

    // The start screen and the main window with its menus follow; until then an empty
    // main window shows that the program starts and ends cleanly.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ＶＯＫＴ For Windows"));
    window.resize(640, 480);
    window.show();
    const int rc = app.exec();
    appfolders::emptyFolder(appState().WorkFolder);
    return rc;
}
