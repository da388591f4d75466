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

namespace {

// mv a b/ then rm -r d (d holds the file f) then rmdir e: one program each, under the library
// counting every step that takes a name away. Whether each was killed, and what is left.
struct Steps {
    QStringList killed;
    QStringList left;
};

Steps removeAll(int steps, const QString& match)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a"), "a");
    QDir().mkpath(dir.file("b"));
    testsupport::writeFile(dir.file("d/f"), "f");
    QDir().mkpath(dir.file("e"));
    Steps outcome;
    const struct { const char* program; QStringList arguments; } runs[] = {
        {"/bin/mv", {"a", "b/"}}, {"/bin/rm", {"-r", "d"}}, {"/bin/rmdir", {"e"}}};
    for (const auto& run : runs) {
        QProcess process;
        process.setProcessEnvironment(testsupport::killAfterSteps(steps, match));
        process.setWorkingDirectory(dir.path());
        process.start(run.program, run.arguments);
        process.waitForFinished(10000);
        if (process.exitStatus() == QProcess::CrashExit)
            outcome.killed << QFileInfo(run.program).fileName();
    }
    for (const char* name : {"a", "b/a", "d", "d/f", "e"})
        if (QFileInfo::exists(dir.file(name)))
            outcome.left << name;
    return outcome;
}

}  // namespace

TEST(KillAfterRename, CountsTheRemovalsOfFilesAndFoldersAsStepsToo)
{
    struct Case {
        int steps;
        const char* match;
        QStringList killed;
        QStringList left;
    } cases[] = {
        // Each program ends right after its first step: the rename, the file, the folder.
        {1, "", {"mv", "rm", "rmdir"}, {"b/a", "d"}},
        {2, "", {"rm"}, {"b/a"}},   // rm's second step: its folder
        {3, "", {}, {"b/a"}},
        {1, "e", {"rmdir"}, {"b/a"}},   // only the steps naming e count
        {1, "f", {"rm"}, {"b/a", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " " << c.match);
        const Steps outcome = removeAll(c.steps, c.match);
        EXPECT_EQ(outcome.killed, c.killed);
        EXPECT_EQ(outcome.left, c.left);
    }
}
