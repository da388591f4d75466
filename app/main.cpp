// VOKT: the cutting planner's program entry.
#include <QApplication>

#include "app_state.h"
#include "fonts.h"
#include "message_box.h"
#include "program_parts.h"
#include "single_instance.h"
#include "start_up.h"

// Sets up Qt, the fonts and the one-program lock first, then the shared state and the program
// parts, and hands over to Main() and the event loop; exit code 1 means the lock or Main() refused
// the start.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VOKT"));
    // Closing the last window does not end app.exec(), so the program has to quit explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    fonts::installSubstitutions();
    fonts::installJapaneseTranslation(app);

    // A second program on the same folder would empty the first one's WORK/.
    InstanceLock lock;
    if (!lock.acquire(appfolders::programFolder())) {
        const QString text = lock.heldByOther()
            ? QStringLiteral("ＶＯＫＴ は既に起動しています。")
            : QStringLiteral("プログラムのフォルダ（%1）に書き込めないため、ＶＯＫＴを起動できません。")
                  .arg(appfolders::programFolder());
        msgbox::show(msgbox::kProgramTitle, text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
        return 1;
    }

    resetApplicationState();
    registerProgramParts();
    if (Main() == StartResult::Refused)
        return 1;
    return app.exec();
}
