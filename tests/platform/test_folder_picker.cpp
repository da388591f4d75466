/*
 * Tests folder picking at two levels: through the shared pick() function with a scripted service,
 * and through the Qt picker with its real dialog. pick() blocks while the dialog is open, so each
 * test action on a dialog is queued before the call that opens it.
 */
#include <gtest/gtest.h>

#include "folder_picker.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <functional>

using namespace folderpicker;

namespace {

void onNextDialog(std::function<void(QFileDialog*)> action)
{
    // The timer fires from the event loop that the open dialog runs, so by then the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(dialog);
    });
}

}  // namespace

TEST(ScriptedFolderPickerTest, AnswersFromTheQueue)
{
    ScriptedFolderPicker picker;
    setService(&picker);
    picker.answers.push_back("/data/projects");
    EXPECT_EQ(pick("フォルダの選択", "/data"), "/data/projects");
    EXPECT_EQ(pick("again", ""), "");
    // The picker is a local object, so the service pointer is cleared before it goes out of scope.
    setService(nullptr);
    ASSERT_EQ(picker.asked.size(), 2u);
    EXPECT_EQ(picker.asked[0].title, QStringLiteral("フォルダの選択"));
    EXPECT_EQ(picker.asked[0].initialFolder, "/data");
}

TEST(QtFolderPickerTest, PreselectsTheInitialFolderAndReturnsTheChoice)
{
    testsupport::TempDir dir;
    QDir(dir.path()).mkpath("start/inner");
    QtFolderPicker picker;

    onNextDialog([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Choose");
        EXPECT_EQ(dialog->directory().absolutePath(), dir.file("start"));
        dialog->selectFile(dir.file("start/inner"));
        // QFileDialog declares accept() protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(picker.pick({"Choose", dir.file("start"), nullptr}), dir.file("start/inner"));

    onNextDialog([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(picker.pick({"Choose", dir.file("missing"), nullptr}), "");
}
