#include <gtest/gtest.h>

#include <iostream>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "app_state.h"
#include "atomic_file.h"
#include "folder_switch.h"
#include "file_limit.h"
#include "result_files.h"
#include "test_support.h"
#include "work_folder.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class WorkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetApplicationState();
        ApplicationState& s = appState();
        s.WorkFolder = root.path() + "/WORK/";
        s.DataPath = root.path() + "/DATA/";
        QDir().mkpath(s.WorkFolder);
        QDir().mkpath(s.DataPath);
    }
    void TearDown() override { resetApplicationState(); }
    // Makes P.ITA/M.MDL the current model; its folder.
    QString pickModel() const
    {
        appState().ProjectName = "P.ITA";
        appState().ModelName = "M.MDL";
        return data("P.ITA/M.MDL/");
    }
    QString work(const QString& rel) const { return appState().WorkFolder + rel; }
    QString data(const QString& rel) const { return appState().DataPath + rel; }
    testsupport::TempDir root;
};

using Files = std::map<QString, QByteArray>;

// A file system that cannot exchange two folders: the save replaces the files one by one.
int noExchange(const char*, const char*)
{
    errno = EINVAL;
    return -1;
}

// What a reader of a folder sees: every file below it with its bytes ("sub/name" for a file of
// a subfolder), a symbolic link as "-> " and its target, an empty folder as "/", anything else
// as "|". The temporaries
// that every listing passes over are left out.
Files contents(const QString& folder)
{
    Files out;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (atomicfile::isTemporaryName(info.fileName()))
            continue;
        const QString key = base.relativeFilePath(path);
        if (info.isSymLink())
            out[key] = "-> " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            out[key] = "/";
        else if (info.isFile())
            out[key] = readFile(path);
        else if (!info.isDir())
            out[key] = "|";   // a pipe or device, never opened
    }
    return out;
}

bool write(const QString& folder, const Files& files)
{
    for (const auto& [name, bytes] : files)
        if (!writeFile(folder + name, bytes))
            return false;
    return true;
}

struct stat statOf(const QString& path, bool follow = false)
{
    struct stat st{};
    const QByteArray native = QFile::encodeName(path);
    if ((follow ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0)
        st.st_ino = 0;
    return st;
}

// The entries of a folder, hidden ones included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A model whose files a save partly replaces: the files the working copy holds (the written
// set), results of a run, a file and a folder of the user's.
const Files kOldWritten = {
    {"TITLEv3.DAT", "old title"}, {"KANRIv3.DAT", "old conditions"}, {"KIRIxITAv3.DAT", QByteArray(4000, 'o')}};
const Files kNewWritten = {
    {"TITLEv3.DAT", "new title"}, {"KANRIv3.DAT", "new conditions"}, {"KIRIxITAv3.DAT", QByteArray(9000, 'n')}};
const Files kCarried = {{"METDxPRM.OUT", "index"}, {"METDxN1.OUT", "section 1"}, {"memo.txt", "mine"}};
const Files kUsersFolder = {{"photos/a.jpg", "jpeg"}, {"photos/deeper/b.txt", "b"}};

Files joined(Files a, const Files& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// A save in a program of its own, ended right after its renames-th rename (0: not ended), or
// with steps true after its renames-th step (a rename or a removal of a file or folder); with
// fileByFile the file system refuses the exchange of two folders. Whether it was killed; false
// also when it ended by itself, with its exit code in exitCode.
bool saveKilledAfter(int renames, int& exitCode, bool steps = false, bool fileByFile = false)
{
    const ApplicationState& s = appState();
    QProcess process;
    if (renames > 0)
        process.setProcessEnvironment(steps ? testsupport::killAfterSteps(renames) : testsupport::killAfterRenames(renames));
    QStringList arguments{s.WorkFolder, s.DataPath, s.ProjectName, s.ModelName};
    if (fileByFile)
        arguments << "file-by-file";
    process.start(SAVE_WORK_PROCESS, arguments);
    if (!process.waitForFinished(60000))
        return false;
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.exitStatus() == QProcess::CrashExit;
}

// A save killed right after each of its renames in turn leaves the model folder with the old
// set of files or the new one, never a mix; the model's other files stay whole, and a later
// save goes through.
TEST_F(WorkFolder, AKilledSaveLeavesTheOldModelOrTheNewOneWhole)
{
    ApplicationState& s = appState();
    const QString project = data("P.ITA/");
    const QString model = pickModel();
    const Files oldFiles = joined(kOldWritten, kCarried);
    const Files newFiles = joined(kNewWritten, kCarried);
    int renames = 0;
    for (int n = 1; n <= 10 && renames == 0; ++n) {
        SCOPED_TRACE(testing::Message() << "killed after rename " << n);
        ASSERT_TRUE(QDir(project).removeRecursively());
        ASSERT_TRUE(write(model, oldFiles));
        ASSERT_TRUE(write(s.WorkFolder, kNewWritten));
        int exitCode = -1;
        if (!saveKilledAfter(n, exitCode)) {
            ASSERT_EQ(exitCode, 0);
            renames = n - 1;
            EXPECT_EQ(contents(model), newFiles);
            EXPECT_EQ(entries(project), QStringList{"M.MDL"});
            break;
        }
        const Files files = contents(model);
        EXPECT_TRUE(files == oldFiles || files == newFiles) << "a mix of the old and the new set";
        for (const QString& name : entries(project)) {
            EXPECT_TRUE(name == "M.MDL" || atomicfile::isTemporaryName(name)) << name.toStdString();
            ASSERT_TRUE(testsupport::makeOld(project + name));
        }
        atomicfile::removeStaleTemporaries(project);

        // The next save replaces the set, whatever the kill left.
        const Files newer = {{"TITLEv3.DAT", "newer title"}, {"KANRIv3.DAT", "newer conditions"}};
        ASSERT_TRUE(write(s.WorkFolder, newer));
        QString error;
        ASSERT_TRUE(SaveWorkToModel(&error)) << error.toStdString();
        EXPECT_EQ(contents(model), joined(joined(newer, kNewWritten), kCarried));
    }
    // The exchange of the folders: nothing moves across after it.
    EXPECT_EQ(renames, 1);
}

// The set switches in one step, the model's other files carried over as hard links (copies
// where a link is refused); where the switch cannot be made the files are replaced one by one.
// Either way the model's other files, links and folders stay, nothing is left beside the model,
// and the project's date in the project list stays.
TEST_F(WorkFolder, ASaveSwitchesTheWholeSetInOneStepOrElseFileByFile)
{
    using Exchange = atomicfile::FolderExchange;
    const Exchange noExchanges[] = {
        [](const char*, const char*) { errno = EINVAL; return -1; },
        [](const char*, const char*) { errno = ENOSYS; return -1; },
        [](const char*, const char*) { errno = EOPNOTSUPP; return -1; },
    };
    const atomicfile::HardLink noLink = [](int, const char*, int, const char*) { errno = EPERM; return -1; };
    enum Setup {
        Plain,
        ModelIsALink,
        ModelIsALinkEndingInSlash,
        WrittenFileIsALink,
        NamedPipe,
        UsersSubfolder,
        SubfolderThatCannotMove,
        UsersFileOfTheMarkersName
    };
    struct Case {
        const char* what;
        Setup setup;
        Exchange exchange;
        atomicfile::HardLink link;
        bool oneStep;
        bool copied;
    } const cases[] = {
        {"hard links", Plain, nullptr, nullptr, true, false},
        {"hard links refused", Plain, nullptr, noLink, true, true},
        {"the model folder a link to a folder elsewhere", ModelIsALink, nullptr, nullptr, true, false},
        {"the model folder a link whose target ends in /", ModelIsALinkEndingInSlash, nullptr, nullptr, true, false},
        {"no exchange (EINVAL)", Plain, noExchanges[0], nullptr, false, false},
        {"no exchange (ENOSYS)", Plain, noExchanges[1], nullptr, false, false},
        {"no exchange (EOPNOTSUPP)", Plain, noExchanges[2], nullptr, false, false},
        {"a file written through a link", WrittenFileIsALink, nullptr, nullptr, false, false},
        {"a named pipe neither linked nor copied", NamedPipe, nullptr, noLink, false, false},
        {"a subfolder of the user's", UsersSubfolder, nullptr, nullptr, false, false},
        {"a subfolder that cannot be moved", SubfolderThatCannotMove, nullptr, nullptr, false, false},
        {"a file of the user's named like the marker", UsersFileOfTheMarkersName, nullptr, nullptr, false, false},
    };
    ApplicationState& s = appState();
    const QString project = data("P.ITA/");
    const QString model = pickModel();
    const QString elsewhere = root.file("elsewhere/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(project).removeRecursively());
        ASSERT_TRUE(QDir(elsewhere).removeRecursively());
        const bool modelIsALink = c.setup == ModelIsALink || c.setup == ModelIsALinkEndingInSlash;
        const QString folder = modelIsALink ? elsewhere + "M.MDL/" : model;
        const bool subfolder = c.setup == UsersSubfolder || c.setup == SubfolderThatCannotMove;
        ASSERT_TRUE(write(folder, joined(joined(kOldWritten, kCarried), subfolder ? kUsersFolder : Files())));
        ASSERT_EQ(::symlink("METDxN1.OUT", QFile::encodeName(folder + "latest").constData()), 0);
        ASSERT_TRUE(QFile::setPermissions(folder + "memo.txt", QFile::ReadOwner | QFile::ReadGroup));
        ASSERT_TRUE(testsupport::makeOld(folder + "memo.txt"));
        if (modelIsALink) {
            ASSERT_TRUE(QDir().mkpath(project));
            // A shell completes a folder's name with a final "/".
            const QString target = elsewhere + (c.setup == ModelIsALinkEndingInSlash ? "M.MDL/" : "M.MDL");
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(data("P.ITA/M.MDL")).constData()), 0);
        }
        if (c.setup == WrittenFileIsALink) {
            ASSERT_TRUE(writeFile(elsewhere + "conditions", "old conditions"));
            ASSERT_TRUE(QFile::remove(model + "KANRIv3.DAT"));
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere + "conditions").constData(), QFile::encodeName(model + "KANRIv3.DAT").constData()), 0);
        }
        if (c.setup == UsersFileOfTheMarkersName) {
            ASSERT_TRUE(writeFile(model + ".vokt-temporary", "VOKT temporary folder mine\n"));
        }
        if (c.setup == NamedPipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(model + "pipe").constData(), 0644), 0);
        }
        int immovable = -1;
        if (c.setup == SubfolderThatCannotMove) {
            immovable = ::open(QFile::encodeName(model + "photos").constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (::ioctl(immovable, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= FS_IMMUTABLE_FL, ::ioctl(immovable, FS_IOC_SETFLAGS, &flags)) != 0) {
                ::close(immovable);
                std::cout << "[ SKIPPED  ] " << c.what << ": no immutable folders here\n";
                continue;
            }
        }
        ASSERT_TRUE(write(s.WorkFolder, kNewWritten));
        const Files before = contents(model);
        const struct stat folderBefore = statOf(folder);
        const struct stat memoBefore = statOf(folder + "memo.txt");
        const struct stat linkBefore = statOf(folder + "latest");
        ASSERT_TRUE(testsupport::makeOld(project));
        const QStringList elsewhereBefore = entries(elsewhere);
        const struct stat projectBefore = statOf(project);

        atomicfile::setFolderExchangeForTests(c.exchange);
        atomicfile::setHardLinkForTests(c.link);
        QString error;
        const bool saved = SaveWorkToModel(&error);
        atomicfile::setFolderExchangeForTests(nullptr);
        atomicfile::setHardLinkForTests(nullptr);
        if (immovable >= 0) {
            int flags = 0;
            ::ioctl(immovable, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(immovable, FS_IOC_SETFLAGS, &flags);
            ::close(immovable);
        }
        ASSERT_TRUE(saved) << error.toStdString();

        Files expected = before;
        for (const auto& [name, bytes] : kNewWritten)
            if (!before.at(name).startsWith("-> "))
                expected[name] = bytes;
        EXPECT_EQ(contents(model), expected);
        if (c.setup == WrittenFileIsALink) {
            EXPECT_EQ(contents(model).at("KANRIv3.DAT"), "-> " + QFile::encodeName(elsewhere + "conditions"));
            EXPECT_EQ(readFile(elsewhere + "conditions"), "new conditions");
        }
        if (modelIsALink) {
            EXPECT_EQ(QFileInfo(data("P.ITA/M.MDL")).symLinkTarget(), elsewhere + "M.MDL");
        }
        if (c.setup == UsersFileOfTheMarkersName) {
            EXPECT_EQ(readFile(model + ".vokt-temporary"), "VOKT temporary folder mine\n");
        }
        if (c.setup == NamedPipe) {
            EXPECT_TRUE(S_ISFIFO(statOf(model + "pipe").st_mode));
        }
        EXPECT_EQ(statOf(folder).st_ino != folderBefore.st_ino, c.oneStep) << "switched in one step";
        const struct stat memo = statOf(folder + "memo.txt");
        EXPECT_EQ(memo.st_ino != memoBefore.st_ino, c.copied) << "copied";
        EXPECT_EQ(memo.st_mode, memoBefore.st_mode);
        EXPECT_EQ(memo.st_mtime, memoBefore.st_mtime);
        EXPECT_EQ(statOf(folder + "latest").st_ino != linkBefore.st_ino, c.copied);
        EXPECT_EQ(statOf(folder).st_mode, folderBefore.st_mode);

        // Nothing beside the model, and the dates the lists show are those of before.
        EXPECT_EQ(entries(project), QStringList{"M.MDL"});
        EXPECT_EQ(entries(elsewhere), elsewhereBefore);
        EXPECT_EQ(statOf(project).st_mtime, projectBefore.st_mtime);
    }
}

// A save that writes a result (the working copy of a run model saved as another model that was
// run too) replaces the model's whole result, switched in one step or file by file: a section
// file of the model's own run left beside the other run's index would make it read as a mix of
// the two runs. A save without a result, or with the model's own, keeps the model's result files.
TEST_F(WorkFolder, ASaveThatWritesAnotherResultReplacesTheModelsWholeResult)
{
    const Files modelsRun = {{"METDxPRM.OUT", "index of the model's run"}, {"METDxN6.OUT", "6"}, {"METSxN6.OUT", "s6"},
                             {"METDxN7.OUT", "7"}, {"METSxN7.OUT", "s7"}, {"METHxN8.OUT", "h8"}};
    const Files othersRun = {{"METDxPRM.OUT", "index of another run"}, {"METDxN6.OUT", "other 6"}, {"METSxN6.OUT", "other s6"}};
    // The index lists the sections and the pieces left uncut: two runs of a stock kind that cut
    // every piece may have the same one.
    const Files othersRunSameIndex = {{"METDxPRM.OUT", "index of the model's run"}, {"METDxN6.OUT", "other 6"}};
    const Files killedRun = {{"METDxN6.OUT", "killed 6"}};   // a run killed part-way leaves no index
    const Files ownPart = {{"METDxPRM.OUT", "index of the model's run"}, {"METDxN6.OUT", "6"}};
    // Files of the user's whose names no reader opens as a result.
    const Files users = {{"memo.txt", "mine"}, {"METDxN7.OUT.txt", "a note of mine"}, {"METSxN01.OUT", "mine too"},
                         {"old-METHxN12.OUT", "mine as well"}};
    struct Case {
        const char* what;
        Files work;     // the result files of the working copy
        Files result;   // the model's result files after the save
        SaveInto into = SaveInto::OwnModel;
    } const cases[] = {
        {"another run's result", othersRun, othersRun},
        {"another run's result with the same index", othersRunSameIndex, othersRunSameIndex},
        {"what a killed run left", killedRun, killedRun},
        {"no result", {}, modelsRun},
        {"part of the model's own result", ownPart, modelsRun},
        // Saved into another model, the working copy's result is that model's whole result.
        {"no result, into another model", {}, {}, SaveInto::AnotherModel},
        {"the same result as the model's, into another model", ownPart, ownPart, SaveInto::AnotherModel},
    };
    ApplicationState& s = appState();
    const QString model = pickModel();
    for (const Case& c : cases) {
        for (const atomicfile::FolderExchange exchange : {atomicfile::FolderExchange(nullptr), noExchange}) {
            SCOPED_TRACE(testing::Message() << c.what << (exchange ? ", file by file" : ", in one step"));
            ASSERT_TRUE(QDir(data("P.ITA")).removeRecursively());
            ASSERT_TRUE(QDir(s.WorkFolder).removeRecursively());
            ASSERT_TRUE(write(model, joined(joined(joined(kOldWritten, modelsRun), users), kUsersFolder)));
            ASSERT_TRUE(write(s.WorkFolder, joined(kNewWritten, c.work)));
            atomicfile::setFolderExchangeForTests(exchange);
            QString error;
            const bool saved = SaveWorkToModel(&error, c.into);
            atomicfile::setFolderExchangeForTests(nullptr);
            ASSERT_TRUE(saved) << error.toStdString();
            EXPECT_EQ(contents(model), joined(joined(joined(kNewWritten, c.result), users), kUsersFolder));
            EXPECT_EQ(entries(data("P.ITA")), QStringList{"M.MDL"});
        }
    }
}

// Result files of the model that are symbolic links to files elsewhere, left out by a save of
// a working copy without a result into that model, go as links: the files they point to stay,
// in one step and file by file (where the index goes first).
TEST_F(WorkFolder, AResultFileThatIsALinkGoesAsALinkWhatItPointsToStays)
{
    ApplicationState& s = appState();
    const QString model = pickModel();
    const QString elsewhere = root.file("elsewhere/");
    const Files kept = {{"METDxPRM.OUT", "an index kept elsewhere"}, {"METDxN1.OUT", "a section kept elsewhere"}};
    for (const atomicfile::FolderExchange exchange : {atomicfile::FolderExchange(nullptr), noExchange}) {
        SCOPED_TRACE(exchange ? "file by file" : "in one step");
        ASSERT_TRUE(QDir(data("P.ITA")).removeRecursively());
        ASSERT_TRUE(QDir(elsewhere).removeRecursively());
        ASSERT_TRUE(QDir(s.WorkFolder).removeRecursively());
        ASSERT_TRUE(write(model, kOldWritten));
        ASSERT_TRUE(write(elsewhere, kept));
        for (const auto& [name, bytes] : kept)
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere + name).constData(), QFile::encodeName(model + name).constData()), 0);
        ASSERT_TRUE(write(s.WorkFolder, kNewWritten));
        atomicfile::setFolderExchangeForTests(exchange);
        QString error;
        const bool saved = SaveWorkToModel(&error, SaveInto::AnotherModel);
        atomicfile::setFolderExchangeForTests(nullptr);
        ASSERT_TRUE(saved) << error.toStdString();
        EXPECT_EQ(contents(model), kNewWritten);
        EXPECT_EQ(contents(elsewhere), kept);
    }
}

// The result files of a run: its index and the two files of each of its sections.
Files runResult(const QByteArray& which, int sections)
{
    Files files = {{"METDxPRM.OUT", "index of " + which}};
    for (int i = 1; i <= sections; ++i) {
        files[QString("METDxN%1.OUT").arg(i)] = which + " pieces " + QByteArray::number(i);
        files[QString("METSxN%1.OUT").arg(i)] = which + " layout " + QByteArray::number(i);
    }
    return files;
}

Files resultOf(const Files& files)
{
    Files out;
    for (const auto& [name, bytes] : files)
        if (resultfiles::isResultFileName(name))
            out[name] = bytes;
    return out;
}

// Where the files are replaced one by one, a save of another run's result (a run model saved
// as another model that was run) killed right after each of its steps in turn (renames and
// removals) leaves the model not run (no index: the readers take no result then) or holding
// the other run whole; never the new index beside section files of the earlier run.
TEST_F(WorkFolder, AKilledFileByFileSaveOfAnotherRunLeavesTheModelNotRunOrOneWholeRun)
{
    ApplicationState& s = appState();
    const QString project = data("P.ITA/");
    const QString model = pickModel();
    const Files earlier = runResult("the earlier run", 6);
    const Files other = runResult("another run", 3);
    int steps = 0;
    int notRun = 0;
    for (int n = 1; n <= 100 && steps == 0; ++n) {
        SCOPED_TRACE(testing::Message() << "killed after step " << n);
        ASSERT_TRUE(QDir(project).removeRecursively());
        ASSERT_TRUE(QDir(s.WorkFolder).removeRecursively());
        ASSERT_TRUE(write(model, joined(kOldWritten, earlier)));
        ASSERT_TRUE(write(s.WorkFolder, joined(kNewWritten, other)));
        int exitCode = -1;
        if (!saveKilledAfter(n, exitCode, true, true)) {
            ASSERT_EQ(exitCode, 0);
            steps = n - 1;
            EXPECT_EQ(contents(model), joined(kNewWritten, other));
            break;
        }
        const Files result = resultOf(contents(model));
        if (!result.count("METDxPRM.OUT"))
            ++notRun;
        else
            EXPECT_EQ(result, result.at("METDxPRM.OUT") == earlier.at("METDxPRM.OUT") ? earlier : other) << "a mix of two runs";
    }
    EXPECT_GT(steps, 16);   // at least the index, nine renames, six removals of the earlier run
    EXPECT_GT(notRun, 0);
}

// A save killed right after each of its steps in turn (renames, removals of files and
// folders), in one step or file by file, and then a second save once what the kill left is
// stale: nothing of the program's is left in the project folder or in the model, and the model
// holds every file and subfolder.
TEST_F(WorkFolder, ASaveKilledAtAnyStepLeavesNothingAsideOnceTheNextSaveIsDone)
{
    struct Case {
        const char* what;
        Files model;
        bool fileByFile;
    } const cases[] = {
        {"in one step", joined(kOldWritten, kCarried), false},
        {"file by file: the model holds a subfolder", joined(joined(kOldWritten, kCarried), kUsersFolder), false},
        {"file by file: no exchange", joined(kOldWritten, kCarried), true},
    };
    ApplicationState& s = appState();
    const QString project = data("P.ITA/");
    const QString model = pickModel();
    const Files newer = {{"TITLEv3.DAT", "newer title"}, {"KANRIv3.DAT", "newer conditions"}};
    for (const Case& c : cases) {
        int steps = 0;
        for (int n = 1; n <= 100 && steps == 0; ++n) {
            SCOPED_TRACE(testing::Message() << c.what << ", killed after step " << n);
            ASSERT_TRUE(QDir(project).removeRecursively());
            ASSERT_TRUE(QDir(s.WorkFolder).removeRecursively());
            ASSERT_TRUE(write(model, c.model));
            ASSERT_TRUE(write(s.WorkFolder, kNewWritten));
            int exitCode = -1;
            if (!saveKilledAfter(n, exitCode, true, c.fileByFile)) {
                ASSERT_EQ(exitCode, 0);
                steps = n - 1;
            }
            // What the kill left goes stale.
            QDirIterator it(project, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                ASSERT_TRUE(testsupport::makeOld(it.next()));

            ASSERT_TRUE(write(s.WorkFolder, newer));
            QString error;
            ASSERT_TRUE(SaveWorkToModel(&error)) << error.toStdString();
            EXPECT_EQ(entries(project), QStringList{"M.MDL"});
            for (const QString& name : entries(model))
                EXPECT_FALSE(atomicfile::isTemporaryName(name)) << name.toStdString();
            EXPECT_EQ(contents(model), joined(joined(newer, kNewWritten), c.model));
        }
        EXPECT_GT(steps, 3) << c.what;
    }
}

// ACL bytes as the kernel keeps them in system.posix_acl_access and system.posix_acl_default:
// version 2, then each entry's tag, permissions and id, little-endian.
QByteArray aclBytes(std::initializer_list<std::array<uint32_t, 3>> entries)
{
    QByteArray bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return bytes;
}

// Every extended attribute of a file or folder (not followed), with its value.
std::map<QByteArray, QByteArray> attributesOf(const QString& path)
{
    std::map<QByteArray, QByteArray> out;
    const QByteArray native = QFile::encodeName(path);
    char names[4096];
    const ssize_t n = ::llistxattr(native.constData(), names, sizeof names);
    for (const QByteArray& name : QByteArray(names, int(std::max<ssize_t>(n, 0))).split('\0')) {
        char value[4096];
        const ssize_t size = name.isEmpty() ? -1 : ::lgetxattr(native.constData(), name.constData(), value, sizeof value);
        if (size >= 0)
            out[name] = QByteArray(value, int(size));
    }
    return out;
}

// Who may use a folder: its owner, group, permissions and extended attributes (ACLs among them).
struct Rights {
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::map<QByteArray, QByteArray> attributes;
    bool operator==(const Rights&) const = default;
};

Rights rightsOf(const QString& path)
{
    const struct stat st = statOf(path);
    return {st.st_uid, st.st_gid, st.st_mode & 07777, attributesOf(path)};
}

// A model folder shared through its group (drwxrwsr-x 1001:2000, an ACL giving a colleague
// access, and a default ACL and an attribute of the user's) keeps who may use it and the
// project's date, saved by a member of the group who does not own it (then file by file: a new
// folder could not be the owner's), by the owner and by root (then in one step).
TEST_F(WorkFolder, ASaveKeepsWhoMayUseTheModelAndTheProjectsDate)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can play the owner and a member of the group";
    constexpr uint32_t kNoId = 0xffffffff;
    constexpr gid_t kShared = 2000;
    const QByteArray acl = aclBytes({{0x01, 7, kNoId}, {0x02, 7, 1003}, {0x04, 7, kNoId}, {0x10, 7, kNoId}, {0x20, 5, kNoId}});
    const struct {
        const char* who;
        uid_t uid;
        gid_t gid;
        bool oneStep;
    } savers[] = {
        {"a member of the group who does not own it", 1002, 1002, false},
        {"the owner", 1001, 1001, true},
        {"root", 0, 0, true},
    };
    ApplicationState& s = appState();
    const QString project = data("P.ITA/");
    const QString model = pickModel();
    const auto own = [](const QString& path, uid_t uid, gid_t gid, mode_t mode) {
        const QByteArray native = QFile::encodeName(path);
        return ::chown(native.constData(), uid, gid) == 0 && ::chmod(native.constData(), mode) == 0;
    };
    ASSERT_TRUE(own(root.path(), 0, 0, 0755));
    ASSERT_TRUE(own(s.DataPath, 0, 0, 0755));
    for (const auto& saver : savers) {
        SCOPED_TRACE(saver.who);
        ASSERT_TRUE(QDir(project).removeRecursively());
        ASSERT_TRUE(QDir(s.WorkFolder).removeRecursively());
        ASSERT_TRUE(write(model, joined(kOldWritten, kCarried)));
        ASSERT_TRUE(write(s.WorkFolder, kNewWritten));
        ASSERT_TRUE(own(s.WorkFolder, 0, 0, 0755));
        for (const auto& [name, bytes] : kNewWritten)
            ASSERT_TRUE(own(s.WorkFolder + name, 0, 0, 0644));
        for (const auto& [name, bytes] : joined(kOldWritten, kCarried))
            ASSERT_TRUE(own(model + name, 1001, kShared, 0664));
        ASSERT_TRUE(own(project, 1001, kShared, 02775));
        ASSERT_TRUE(own(model, 1001, kShared, 02775));
        const QByteArray native = QFile::encodeName(model);
        if (::lsetxattr(native.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0
            || ::lsetxattr(native.constData(), "user.vokt.test", "shared data", 11, 0) != 0)
            GTEST_SKIP() << "no ACLs or extended attributes here";
        ASSERT_EQ(::lsetxattr(native.constData(), "system.posix_acl_default", acl.constData(), size_t(acl.size()), 0), 0);
        ASSERT_TRUE(testsupport::makeOld(project));
        const Rights before = rightsOf(model);
        ASSERT_EQ(before.attributes.size(), 3u);
        const struct stat modelBefore = statOf(model);
        const struct stat projectBefore = statOf(project);

        const pid_t pid = ::fork();
        if (pid == 0) {
            if (saver.uid != 0
                && (::setgroups(1, &kShared) != 0 || ::setresgid(saver.gid, saver.gid, saver.gid) != 0
                    || ::setresuid(saver.uid, saver.uid, saver.uid) != 0))
                ::_exit(2);
            QString error;
            const bool saved = SaveWorkToModel(&error);
            if (!saved)
                std::cerr << error.toStdString() << "\n";
            ::_exit(saved ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        EXPECT_EQ(contents(model), joined(kNewWritten, kCarried));
        const Rights after = rightsOf(model);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
        EXPECT_TRUE(after.attributes == before.attributes) << "ACLs and extended attributes";
        // A file saved takes the folder's default ACL, as a file made in the folder does.
        EXPECT_EQ(attributesOf(model + "KANRIv3.DAT").count("system.posix_acl_access"), 1u);
        EXPECT_EQ(statOf(model).st_ino != modelBefore.st_ino, saver.oneStep) << "switched in one step";
        EXPECT_EQ(statOf(project).st_mtim.tv_sec, projectBefore.st_mtim.tv_sec);
        EXPECT_EQ(statOf(project).st_mtim.tv_nsec, projectBefore.st_mtim.tv_nsec);
        EXPECT_EQ(entries(project), QStringList{"M.MDL"});
    }
}

TEST_F(WorkFolder, DeleteTreeEmptiesOrRemovesATree)
{
    struct Case { const char* folder; bool removeRoot; bool rootStays; };
    const Case cases[] = {
        {"WORK/", false, true},                 // emptying WORK/ keeps the folder
        {"WORK", false, true},                  // without the trailing separator too
        {"DATA/P.ITA/M.MDL/", true, false},     // a model folder goes entirely
        {"DATA/P.ITA", true, false},            // a project three levels deep
    };
    for (const Case& c : cases) {
        const QString base = root.path() + "/" + c.folder;
        ASSERT_TRUE(writeFile(base + "/a.dat", "a"));
        ASSERT_TRUE(writeFile(base + "/.hidden", "h"));
        ASSERT_TRUE(writeFile(base + "/sub/b.dat", "b"));
        ASSERT_TRUE(writeFile(base + "/sub/.dot/deep/c.dat", "c"));
        QString error;
        EXPECT_TRUE(DeleteTree(base, c.removeRoot, &error)) << c.folder << error.toStdString();
        EXPECT_EQ(QFileInfo(base).isDir(), c.rootStays) << c.folder;
        if (c.rootStays) {
            EXPECT_TRUE(QDir(base).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
    }
    EXPECT_TRUE(DeleteTree(data("gone.ITA"), true));   // nothing there: nothing to do
}

TEST_F(WorkFolder, DeleteTreeNeverFollowsSymbolicLinks)
{
    testsupport::TempDir outside;
    ASSERT_TRUE(writeFile(outside.file("keep/precious.txt"), "mine"));
    ASSERT_TRUE(writeFile(work("x.dat"), "x"));
    ASSERT_TRUE(QFile::link(outside.file("keep"), work("link-to-folder")));
    ASSERT_TRUE(QFile::link(outside.file("keep/precious.txt"), work("link-to-file")));
    // A model folder that is itself a link to the outside is not entered either.
    ASSERT_TRUE(QDir().mkpath(data("P.ITA")));
    ASSERT_TRUE(QFile::link(outside.file("keep"), data("P.ITA/M.MDL")));

    EXPECT_TRUE(DeleteTree(appState().WorkFolder));
    EXPECT_TRUE(DeleteTree(data("P.ITA/M.MDL"), true));
    EXPECT_EQ(readFile(outside.file("keep/precious.txt")), "mine");
    EXPECT_FALSE(QFileInfo::exists(work("x.dat")));
    EXPECT_FALSE(QFileInfo(work("link-to-folder")).isSymLink());
    EXPECT_FALSE(QFileInfo(work("link-to-file")).isSymLink());
    EXPECT_FALSE(QFileInfo(data("P.ITA/M.MDL")).isSymLink());
}

TEST_F(WorkFolder, DeleteTreeRefusesFoldersItMustNotTouch)
{
    testsupport::TempDir outside;
    ASSERT_TRUE(writeFile(outside.file("file.txt"), "x"));
    ASSERT_TRUE(writeFile(outside.file("sub/inner.txt"), "y"));
    ASSERT_TRUE(QFile::link(outside.path(), data("Escape.ITA")));
    const QString refused[] = {
        "", "   ", "/", outside.path(), appState().DataPath,          // the data path itself
        data("../"), work("../DATA/.."), data("Escape.ITA/sub"),       // out through ".." or a link
    };
    for (const QString& path : refused) {
        QString error;
        EXPECT_FALSE(DeleteTree(path, true, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readFile(outside.file("file.txt")), "x");
    EXPECT_EQ(readFile(outside.file("sub/inner.txt")), "y");
    EXPECT_TRUE(QFileInfo(appState().DataPath).isDir());
}

TEST_F(WorkFolder, DeleteTreeReportsAFileItCannotDeleteAndKeepsTheFolders)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes files in read-only folders";
    ASSERT_TRUE(writeFile(work("sub/locked/a.dat"), "a"));
    QFile::setPermissions(work("sub/locked"), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(DeleteTree(appState().WorkFolder, false, &error));
    EXPECT_TRUE(error.contains("a.dat"));
    EXPECT_TRUE(QFileInfo(work("sub")).isDir());
    QFile::setPermissions(work("sub/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WorkFolder, SaveWorkToModelCopiesEveryPlainFile)
{
    pickModel();
    ASSERT_TRUE(QDir().mkpath(data("P.ITA/M.MDL")));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KANRIv3.DAT"), "old"));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/METDxPRM.OUT"), "result"));
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new"));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "title"));
    ASSERT_TRUE(writeFile(work("sub/ignored.dat"), "no"));
    EXPECT_EQ(currentModelFolder(), data("P.ITA/M.MDL/"));
    QString error;
    EXPECT_TRUE(SaveWorkToModel(&error)) << error.toStdString();
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KANRIv3.DAT")), "new");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/TITLEv3.DAT")), "title");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/METDxPRM.OUT")), "result");   // files of the model stay
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M.MDL/sub")));

    // The temporary of a write killed in WORK/ does not travel into the model.
    ASSERT_TRUE(writeFile(work(".vokt-tmp-Kil1ed"), "half"));
    EXPECT_TRUE(SaveWorkToModel(&error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M.MDL/.vokt-tmp-Kil1ed")));
}

TEST_F(WorkFolder, SaveWorkToModelReportsAFailure)
{
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new"));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "title"));
    QString error;
    EXPECT_FALSE(SaveWorkToModel(&error));   // no model open
    pickModel();
    EXPECT_FALSE(SaveWorkToModel(&error));   // the model folder is missing
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(error, data("P.ITA/M.MDL/") + " が見つかりません。");
    // A folder in the way of one file: that file fails, and no other is saved either.
    ASSERT_TRUE(QDir().mkpath(data("P.ITA/M.MDL/KANRIv3.DAT/inside")));
    EXPECT_FALSE(SaveWorkToModel(&error));
    EXPECT_EQ(error, data("P.ITA/M.MDL/KANRIv3.DAT") + " はフォルダです。");
    EXPECT_FALSE(QFileInfo::exists(data("P.ITA/M.MDL/TITLEv3.DAT")));
    EXPECT_EQ(readFile(work("KANRIv3.DAT")), "new");   // WORK/ is left as it was
    EXPECT_EQ(entries(data("P.ITA")), QStringList{"M.MDL"});
}

// A disk that fills up on the third file: the model folder keeps every old byte (no mix of new
// conditions and old cut list), and no temporary is left in it.
TEST_F(WorkFolder, AnInterruptedSaveLeavesTheModelFolderAsItWas)
{
    pickModel();
    const QByteArray oldList(4000, 'o');
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KANRIv3.DAT"), "old conditions"));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KIRIxITAv3.DAT"), oldList));
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new conditions"));
    ASSERT_TRUE(writeFile(work("KIRIxITAv3.DAT"), QByteArray(9000, 'n')));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "title"));
    const struct stat folder = statOf(data("P.ITA/M.MDL"));
    ASSERT_TRUE(testsupport::makeOld(data("P.ITA")));
    const struct stat project = statOf(data("P.ITA"));
    QString error;
    {
        FileSizeLimit limit(5000);
        EXPECT_FALSE(SaveWorkToModel(&error));
    }
    EXPECT_EQ(error, data("P.ITA/M.MDL/KIRIxITAv3.DAT") + " はファイルの大きさの上限を超えます。");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KANRIv3.DAT")), "old conditions");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KIRIxITAv3.DAT")), oldList);
    EXPECT_EQ(QDir(data("P.ITA/M.MDL")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"KANRIv3.DAT", "KIRIxITAv3.DAT"}));
    // The same model folder, and nothing left beside it.
    EXPECT_EQ(statOf(data("P.ITA/M.MDL")).st_ino, folder.st_ino);
    EXPECT_EQ(entries(data("P.ITA")), QStringList{"M.MDL"});
    EXPECT_EQ(statOf(data("P.ITA")).st_mtime, project.st_mtime);
}

// A read-only model file: the save fails with the permission message (as root too) and the
// files stay as they were.
TEST_F(WorkFolder, SavingIntoReadOnlyModelFilesFails)
{
    pickModel();
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/KANRIv3.DAT"), "old"));
    ASSERT_TRUE(writeFile(data("P.ITA/M.MDL/TITLEv3.DAT"), "old title"));
    ASSERT_TRUE(QFile::setPermissions(data("P.ITA/M.MDL/KANRIv3.DAT"), QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(writeFile(work("KANRIv3.DAT"), "new"));
    ASSERT_TRUE(writeFile(work("TITLEv3.DAT"), "new title"));
    QString error;
    EXPECT_FALSE(SaveWorkToModel(&error));
    EXPECT_EQ(error, data("P.ITA/M.MDL/KANRIv3.DAT") + " にアクセスする権限がありません。");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/KANRIv3.DAT")), "old");
    EXPECT_EQ(readFile(data("P.ITA/M.MDL/TITLEv3.DAT")), "old title");
    EXPECT_FALSE(QFile::permissions(data("P.ITA/M.MDL/KANRIv3.DAT")) & QFile::WriteOwner);
    EXPECT_EQ(entries(data("P.ITA")), QStringList{"M.MDL"});
}

}  // namespace
