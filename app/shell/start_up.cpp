#include "start_up.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <csignal>

#include "app_state.h"
#include "busy_cursor.h"
#include "edition_options.h"
#include "form.h"
#include "frm_icon.h"
#include "frm_menu.h"
#include "frm_splash.h"
#include "frm_start.h"
#include "frm_table_menu.h"
#include "frm_version.h"
#include "message_box.h"
#include "print_output.h"
#include "work_folder.h"

void registerShellForms()
{
    forms::registerForm(QStringLiteral("frmStart"), [] { return new frmStart; });
    forms::registerForm(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    forms::registerForm(QStringLiteral("frmTableMenu"), [] { return new frmTableMenu; });
    forms::registerForm(QStringLiteral("frmVersion"), [] { return new frmVersion; });
    forms::registerForm(QStringLiteral("frmSplash"), [] { return new frmSplash; });
    forms::registerForm(QStringLiteral("frmIcon"), [] { return new frmIcon; });
}

void takeDefaultPrinter(bool waitForIt)
{
    // Only while no printer is chosen: a printer picked in the printer settings stays.
    ApplicationState& s = appState();
    const bool none = s.PrnDeviceName.isEmpty();
    if (const std::optional<QString> learned = printoutput::takeLearnedDefaultPrinter(waitForIt && none);
        learned && none)
        s.PrnDeviceName = *learned;
}

StartResult Main(const StartOptions& options)
{
    // A write past the file-size limit (ulimit -f) must fail with EFBIG like a full disk, and be
    // reported: by default the signal it raises ends the program and the user's work with it.
    std::signal(SIGXFSZ, SIG_IGN);

    editionoptions::load();
    ApplicationState& s = appState();

    // WORK/ is emptied at every start: a link there would empty the folder it points to.
    const QString work = appfolders::programFolder() + QStringLiteral("WORK");
    if (appfolders::isLink(work)) {
        msgbox::show(msgbox::kProgramTitle,
                     QStringLiteral("作業フォルダ %1 がシンボリックリンクになっています。\r\n"
                                    "作業フォルダは起動のたびに空にするため、リンク先のファイルを守って終了します。\r\n"
                                    "リンクを普通のフォルダに置き換えてから起動してください。")
                         .arg(work),
                     msgbox::Buttons::Ok, msgbox::Icon::Critical);
        return StartResult::Refused;
    }

    // TABLE/, WORK/ and DATA/ beside the program.
    const bool folders = appfolders::setUp();

    // The default printer comes when the print server answers: the start screen does not wait.
    s.PrnDeviceName.clear();
    printoutput::learnDefaultPrinter();
    s.PrnPaperSize = 9;
    s.PrnLandscape = 0;
    s.PrnColorMode = 2;

    DeleteTree(s.WorkFolder, false);

    QPointer<forms::Form> splash = forms::load(QStringLiteral("frmSplash"));
    if (splash)
        splash->showForm();

    // The wait, on a monotonic clock, keeps window events running (user input excepted): a
    // window manager maps the start screen only after the first round of events, and it must
    // be painted then and whenever it is exposed again during the three seconds.
    {
        busycursor::Scope hourglass;
        QElapsedTimer clock;
        clock.start();
        for (qint64 left = options.splashMillis; left > 0; left = options.splashMillis - clock.elapsed()) {
            QEventLoop wait;
            QTimer::singleShot(int(left), Qt::PreciseTimer, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }

    if (splash)
        splash->unload();
    takeDefaultPrinter(false);
    s.PiValue = 3.14159265358979;
    forms::show(QStringLiteral("frmStart"));
    return folders ? StartResult::Running : StartResult::FoldersMissing;
}
