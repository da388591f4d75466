// The preload library that the kill tests use: the program ends right after the chosen rename,
// and only the renames that match count.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

#include "test_support.h"

namespace {

struct Outcome {
    bool killed;
    QStringList left;
};

// mv a b d/ (two renames in one program) under the library.
Outcome moveTwo(int renames, const QString& match)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a"), "a");
    testsupport::writeFile(dir.file("b"), "b");
    QDir().mkpath(dir.file("d"));
    QProcess process;
    process.setProcessEnvironment(testsupport::killAfterRenames(renames, match));
    process.setWorkingDirectory(dir.path());
    process.start("/bin/mv", {"a", "b", "d/"});
    process.waitForFinished(10000);
    Outcome outcome{process.exitStatus() == QProcess::CrashExit, {}};
    for (const char* name : {"a", "b", "d/a", "d/b"})
        if (QFileInfo::exists(dir.file(name)))
            outcome.left << name;
    return outcome;
}

}  // namespace

TEST(KillAfterRename, EndsTheProgramRightAfterTheChosenRename)
{
    struct Case {
        int renames;
        const char* match;
        bool killed;
        QStringList left;
    } cases[] = {
        {1, "", true, {"b", "d/a"}},
        {2, "", true, {"d/a", "d/b"}},
        {3, "", false, {"d/a", "d/b"}},
        {1, "b", true, {"d/a", "d/b"}},
        {1, "c", false, {"d/a", "d/b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renames << " " << c.match);
        const Outcome outcome = moveTwo(c.renames, c.match);
        EXPECT_EQ(outcome.killed, c.killed);
        EXPECT_EQ(outcome.left, c.left);
    }
}
