// A test process that dies with its private CUPS scheduler running: it starts one, writes the
// scheduler's process id and folder on a line, and waits until it is killed.
#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

#include "cups_scheduler.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::CupsScheduler cups({QStringLiteral("Office")});
    if (!cups.start())
        return 1;
    std::printf("%lld %s\n", static_cast<long long>(cups.processId()), qPrintable(cups.folder()));
    std::fflush(stdout);
    for (;;)
        pause();
}
