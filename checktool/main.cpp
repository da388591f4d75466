// Kestrin, the environment check tool: answers its command line with a report in a message
// box or in Kestrin.log beside the tool, or shows its option list.
//
// A silent run creates no GUI at all, so an installer can run it without a display. Without
// a display the report and the option list go to standard output. Exit status: 0 after a
// delivered report and on the help path; 1 when the log or standard output could not be
// written (with one line on standard error saying why); Qt's own messages stay off standard
// error (qt_messages.h).
#include <QApplication>

#include <csignal>
#include <cstdio>

#include "check_log.h"
#include "check_report.h"
#include "check_request.h"
#include "display_check.h"
#include "fonts.h"
#include "help_text.h"
#include "kestrin_form.h"
#include "qt_messages.h"
#include "standard_output.h"

namespace {

void printLines(const QString& text, FILE* stream)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv)
{
    kestrin::ReserveStandardDescriptors();
    kestrin::QuietQtMessages();
    // A log write past the file-size limit (ulimit -f) must fail with EFBIG and be reported: by
    // default the signal it raises ends the tool silently, with its temporary file left.
    std::signal(SIGXFSZ, SIG_IGN);

    const kestrin::CheckRequest request = kestrin::ReadRequest(kestrin::CommandTextOf(argc, argv));

    if (!request.help && request.silent) {
        const std::string report = kestrin::BuildCheckReport(request, kestrin::SystemMeasurements());
        const QString path = kestrin::LogPath(kestrin::ToolFolder());
        const kestrin::LogResult result = kestrin::WriteLog(path, kestrin::LogContents(report));
        if (!result.written) {
            printLines(kestrin::LogFailureLine(path, result) + QLatin1Char('\n'), stderr);
            return 1;
        }
        return 0;
    }

    // Without a screen the answer goes to standard output; an answer that cannot be written
    // there is not delivered.
    const auto answerWithoutScreen = [&request] {
        const QString answer = request.help
            ? kestrin::HelpText(kestrin::LegalNotice())
            : kestrin::ReportText(kestrin::BuildCheckReport(request, kestrin::SystemMeasurements()));
        int errorNumber = 0;
        if (!kestrin::WriteAnswer(stdout, answer, &errorNumber)) {
            printLines(kestrin::OutputFailureLine(errorNumber) + QLatin1Char('\n'), stderr);
            return 1;
        }
        return 0;
    };
    if (!kestrin::HasDisplay())
        return answerWithoutScreen();

    // A display that is set but cannot be reached leaves Qt on the offscreen platform instead
    // of aborting; nobody would see a window there.
    qputenv("QT_QPA_PLATFORM", kestrin::PlatformList());
    QApplication app(argc, argv);
    if (!kestrin::ShowsWindows(QGuiApplication::platformName()))
        return answerWithoutScreen();
    QApplication::setApplicationName(QStringLiteral("Kestrin"));
    fonts::installSubstitutions();
    fonts::installJapaneseTranslation(app);

    if (!request.help) {
        ShowCheckReport(kestrin::BuildCheckReport(request, kestrin::SystemMeasurements()));
        return 0;
    }

    // The help window stays until the user closes it; then the program ends.
    auto* form = new KestrinForm;
    QObject::connect(form, &QObject::destroyed, &app, &QCoreApplication::quit);
    form->showForm();
    return app.exec();
}
