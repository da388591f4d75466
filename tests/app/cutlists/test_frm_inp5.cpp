/*
 * Drives the frame editor form as a user would, through its grid, menu and three Command2 buttons,
 * and judges it by what it leaves behind. A test prepares the list files, opens the form, fills
 * cells, clicks and drains the event queue. It then compares the message boxes, the log of forms
 * opened, the DataChanged flag and the bytes of the frame and bar files. List files must be
 * written before the form is opened, since the grid is filled on opening. Button 0 saves, converts
 * and goes on, button 1 goes back, and button 2 shows the bars in a modal view.
 */
#include "cut_list_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "frame_conversion.h"
#include "frame_list.h"
#include "frm_inp4.h"
#include "frm_inp5.h"
#include "trim_text.h"

using namespace cutlistfixture;
using testsupport::hex;
using testsupport::readFile;

namespace {

const QColor kBlue(0, 0, 255);

// Pads with spaces to the 32 bytes a text takes in a record, so "W1" becomes 2 bytes and 30
// spaces. A longer text would not be cut.
QByteArray field(const char* s) { return QByteArray(s).leftJustified(32, ' '); }

// Starts from an exclusion size of 1000 and a DataChanged of 0, so a -1 seen later must have been
// set during the test.
class FrameEditor : public CutListForms {
protected:
    void SetUp() override
    {
        CutListForms::SetUp();
        writeConditions(1, 1000);
        appState().DataChanged = 0;
    }
    frmInp5* open() { return CutListForms::open<frmInp5>("frmInp5"); }

    // A file's bytes, or nothing when it is not there.
    std::optional<QByteArray> bytesOf(const QString& path) const
    {
        // A missing file and an empty one compare as different, which lets a test prove that a
        // file is absent again.
        return QFileInfo::exists(path) ? std::optional<QByteArray>(readFile(path)) : std::nullopt;
    }

    // Runs 棒入力確認 and the modal view it opens: `inView` looks at the view, which is then
    // closed by 戻る.
    void showBars(frmInp5* f, std::function<void(frmInp4*)> inView = nullptr)
    {
        bool shown = false;
        // Registered before the click because the view is modal: the click may not return until
        // this handler has closed the view.
        whenShown("frmInp4", [&](forms::Form* form) {
            shown = true;
            auto* view = dynamic_cast<frmInp4*>(form);
            if (inView)
                inView(view);
            view->Command1->click();
        });
        f->Command2(2)->click();
        drain();
        // A view that fails to appear counts as a failure only when inView was passed. Other
        // callers have to notice it by what the files contain.
        EXPECT_TRUE(shown || !inView);
    }
};

TEST_F(FrameEditor, LoadsTheFramesAndTheChoicesOfTheGrade)
{
    // The flag true selects the frame list and false the bar list. A row holds mark, section, W, H
    // and count.
    writeList({{"W1", "2.3*34", 900, 1500, 2}, {"W2", "25", 1200, 800, 1}}, true);
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->windowTitle().startsWith("【棒取り入力データ  窓枠寸法】"));
    FlexGrid* g = f->Grid;
    // 3000 frames plus the heading row.
    EXPECT_EQ(g->Rows(), 3001);
    EXPECT_EQ(g->Cols(), 6);
    EXPECT_EQ(rowTexts(f, 0), QStringList({"NO", "切り棒マーク", "断面サイズ", "横（Ｗ） (mm)", "縦（Ｈ） (mm)", "必要枠数"}));
    // A loaded section keeps its padding, 6 characters and 26 spaces making 32, and loaded numbers
    // carry a leading space. Typed cells have neither.
    EXPECT_EQ(rowTexts(f, 1), QStringList({"1", "W1", "2.3*34" + QString(26, ' '), " 900", " 1500", " 2"}));
    EXPECT_EQ(g->TextMatrix(3000, 0), "3000");
    // W 900 within the exclusion size 1000: blue whatever H.
    EXPECT_EQ(g->cellForeColorAt(1, 0), kBlue);
    // W 1200 is above 1000, so this cell is not blue, although H 800 is below the limit.
    EXPECT_NE(g->cellForeColorAt(2, 0), kBlue);

    // The grade's rows whatever their material name, sorted by the pipes' second number.
    EXPECT_EQ(f->SectionChoices, QStringList({"2.3*34", "2.3*48.6", "19", "25"}));
    EXPECT_EQ(f->InputCombo->count(), 4);
    EXPECT_FALSE(f->KeyPreview);

    // The bands over their columns, in ＭＳ 明朝; 棒入力確認, 前画面, 次へ from the left.
    EXPECT_EQ(f->Label1(0)->text(), "切　　り　　棒");
    EXPECT_EQ(f->Label1(1)->text(), "枠寸法");
    EXPECT_EQ(f->Label1(0)->font().family(), "ＭＳ 明朝");
    EXPECT_EQ(twips::width(f->Label1(1)), g->ColWidth(3) + g->ColWidth(4));
    EXPECT_EQ(g->Top(), 255);
    // Positions are chained from the right edge inwards: a button starts 1385 twips left of the
    // edge or of the button before it, so the indexes run from right to left.
    EXPECT_EQ(twips::left(f->Command2(0)) + 1335, f->scaleWidthTwips() - 50);
    EXPECT_EQ(twips::left(f->Command2(1)) + 1335, twips::left(f->Command2(0)) - 50);
    EXPECT_EQ(twips::left(f->Command2(2)) + 1335, twips::left(f->Command2(1)) - 50);
    EXPECT_EQ(f->Command2(2)->text(), "棒入力確認");

    // The Edit menu acts here: Ctrl+Insert opens a row at the current one.
    EXPECT_EQ(f->mnuAlignItem->text(), "棒径で整列(&A)");
    goTo(f, 1, 1);
    // The new row pushes the old one down, so W1 moves from row 1 to row 2.
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, 1), "");
    EXPECT_EQ(g->TextMatrix(2, 1), "W1");
}

TEST_F(FrameEditor, EditMenuSortsBySectionSizeAndItsShortcutsActOnce)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    FlexGrid* g = f->Grid;
    EXPECT_EQ(menuEntries(f->mnuEdit),
              QStringList({"切り取り(&T) Ctrl+X", "コピー(&C) Ctrl+C", "貼り付け(&P) Ctrl+V", "-", "行挿入(&I) Ctrl+Ins",
                           "行削除(&D) Del", "-", "棒径で整列(&A) Ctrl+A"}));
    expectSectionSizeSort(f, {"1", "1", "1"});

    // Without a key preview the paste runs once, as the menu's shortcut: one message.
    clip.setText("x\r\ny\r\nz\r\n");
    // Three lines pasted at row 2999 have two rows to go to: x and y fit, z is dropped.
    goTo(f, 2999, 1);
    // Typing opens the input box, so the paste shortcut is pressed while the box, not the grid,
    // has the focus.
    type("t");
    ASSERT_TRUE(f->InpBox->hasFocus());
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(2999, 1), "x");
    EXPECT_EQ(g->TextMatrix(3000, 1), "y");
    // A paste that ran twice would leave two messages here.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "貼り付けるデータが最終行を超えたため、１行分は貼り付けられませんでした。");
}

TEST_F(FrameEditor, OneTypedFrameIsSavedAndConvertedToItsBars)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 1, 1);
    type("W1");
    press(Qt::Key_Return);
    // In the section column a typed 1 picks the first of the offered choices. Return then moves on
    // to the next cell, so the values must be typed in column order.
    type("1");   // 2.3*34
    press(Qt::Key_Return);
    for (const char* cell : {"1200", "800", "3"}) {
        type(cell);
        press(Qt::Key_Return);
    }
    EXPECT_EQ(rowTexts(f, 1), QStringList({"1", "W1", "2.3*34", "1200", "800", "3"}));
    f->Command2(0)->click();
    drain();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(log, QStringList({"frmAna1"}));
    EXPECT_EQ(forms::find("frmInp5"), nullptr);
    EXPECT_EQ(appState().DataChanged, -1);

    // The frame: Shape 0, W 1200, H 800, 3 frames, class 0 (fits the 5500 stock), row 1.
    const QByteArray frames = QByteArray("VER2.0") + hex("01 00") + QByteArray(72, '\0') + field("W1")
        + field("2.3*34") + hex("00 00  00 00 96 44  00 00 48 44  03 00  00 00  01 00");
    EXPECT_EQ(readFile(framesPath()).toHex(' '), frames.toHex(' '));
    const auto bars = readList(false);
    // readList returns one entry ahead of the data, so two bars give a size of 3 and the first bar
    // is at index 1.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[1].X, 1200.0f);
    // A frame has two members of length W and two of length H, so 3 frames need 6 of each.
    EXPECT_EQ(bars[1].Count, 6);
    EXPECT_EQ(bars[2].X, 800.0f);
    EXPECT_EQ(bars[2].Count, 6);
    EXPECT_EQ(NoSpc(bars[2].mark()), "W1");
}

TEST_F(FrameEditor, ASquareFrameGivesOneBarOfFourMembersEach)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    setRow(f, 2, {"Q", "25", "900", "900", "3"});
    f->Command2(0)->click();
    drain();
    const auto bars = readList(false);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].X, 900.0f);
    // With W equal to H the four members share one length: 3 frames times 4 is 12 in a single bar
    // row.
    EXPECT_EQ(bars[1].Count, 12);
    // The frame sat in grid row 2, yet its number is 1: empty rows are dropped and numbering
    // follows the stored list.
    EXPECT_EQ(bars[1].RowNumber, 1);
}

TEST_F(FrameEditor, CheckFailuresLandOnTheirCell)
{
    // A case gives a name, the grid row, the five cells from column 1, the column to land on and
    // the message. The first case lacks several values and must stop at the mark. Sections match
    // by text, so "25.0" is refused although "25" is offered. "mm1200" counts as no width, 1e39
    // exceeds the single maximum of about 3.4e38, and 32768 is one more than a signed 16-bit count
    // can hold.
    expectCheckFailures<frmInp5>(
        "frmInp5",
        {
            {"no mark", 2999, {"", "", "", "5", ""}, 1, framelist::NoMarkText},
            {"no section", 3, {"W", "", "1", "1", "1"}, 2, framelist::NoSectionText},
            {"section not offered", 3, {"W", "25.0", "1", "1", "1"}, 2, framelist::BadSectionText},
            {"W with letters first", 4, {"W", "25", "mm1200", "1", "1"}, 3, framelist::NoWidthText},
            {"H 0", 5, {"W", "25", "1200", "0", "1"}, 4, framelist::NoHeightText},
            {"W beyond single", 5, {"W", "25", "1e39", "1", "1"}, 3, framelist::HugeWidthText},
            {"H beyond single", 5, {"W", "25", "1", "1e39", "1"}, 4, framelist::HugeHeightText},
            {"count 0", 6, {"W", "25", "1", "1", "0"}, 5, framelist::NoCountText},
            {"count above 32767", 6, {"W", "25", "1", "1", "32768"}, 5, framelist::HugeCountText},
            {"mark CP932 cannot hold", 7, {"W😀", "25", "1", "1", "1"}, 1, framelist::BadMarkText},
        },
        {framesPath(), barsPath()});
}

TEST_F(FrameEditor, AnEmptyListStaysOnNextAndGoesBackAllTheSame)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    // Marks the grid as edited by hand, since no cell is typed in this test.
    f->GridChanged = -1;
    f->Command2(0)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(frameconversion::NoFramesText));
    EXPECT_EQ(boxes.shown[0].title, QString::fromUtf8(frameconversion::NoFramesTitle));
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(appState().DataChanged, 0);

    boxes.shown.clear();
    // Going back shows the same message but does not stop: the empty list is saved, DataChanged is
    // set and the previous form opens.
    f->Command2(1)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(frameconversion::NoFramesText));
    EXPECT_EQ(log, QStringList({"frmInp2"}));
    EXPECT_EQ(appState().DataChanged, -1);
    // An empty list is 8 bytes long, version and zero count, without the 72 bytes of filling.
    EXPECT_EQ(readFile(framesPath()), QByteArray("VER2.0") + hex("00 00"));
}

TEST_F(FrameEditor, ShowBarsSavesWithoutChecksAndOpensTheView)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    // Not valid (no section, a section outside the choices), but storable.
    setRow(f, 1, {"W1", "", "1200", "800", "3"});
    setRow(f, 2, {"W2", "99", "900", "900", "1"});
    f->GridChanged = -1;
    QStringList seen;
    showBars(f, [&](frmInp4* view) {
        // The 1200 by 800 frame takes view rows 1 and 2, so the square frame is in row 3 with a
        // count of 1 times 4.
        seen << QString::number(view->ReadOnlyView) << view->Grid->TextMatrix(3, 1) << view->Grid->TextMatrix(3, 3)
             << view->Grid->TextMatrix(3, 4);
    });
    EXPECT_EQ(seen, QStringList({"1", "W2", " 900", " 4"}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(forms::find("frmInp4"), nullptr);
    // Both sizes include the leading entry: 2 frames and 3 bars.
    EXPECT_EQ(readList(true).size(), 3u);
    EXPECT_EQ(readList(false).size(), 4u);

    // The editor is as it was: not reloaded, nothing changed in the flags.
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->Grid->TextMatrix(2, 2), "99");
    // Showing the bars writes both files but does not count as saving, so the grid stays marked as
    // edited.
    EXPECT_EQ(f->GridChanged, -1);
    EXPECT_EQ(appState().DataChanged, 0);
}

TEST_F(FrameEditor, ShowBarsRefusesWhatARecordCannotHoldBeforeAnyWrite)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    setRow(f, 1, {"W1", "25", "1200", "800", "3"});
    // Section, W and H are missing too, but this button objects only to what cannot be stored,
    // here a count above 32767.
    setRow(f, 4, {"W4", "", "", "", "40000"});
    f->Command2(2)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, framelist::HugeCountText);
    // The current cell was in row 10, so row 4 shows that the check moved it to the fault.
    EXPECT_EQ(f->Grid->Row(), 4);
    EXPECT_EQ(f->Grid->Col(), 5);
    // Neither file exists, so the check covers all rows before the first write, including the
    // storable row 1.
    EXPECT_FALSE(QFileInfo::exists(framesPath()));
    EXPECT_FALSE(QFileInfo::exists(barsPath()));
    EXPECT_EQ(forms::find("frmInp4"), nullptr);

    // A pasted section size CP932 cannot hold would be stored with "?" in its place.
    setRow(f, 4, {"", "", "", "", ""});
    clip.setText("W5\t25😀\t900\t900\t1");
    goTo(f, 5, 1);
    press(Qt::Key_V, Qt::ControlModifier);
    // Cleared after the paste, so the count below covers the click alone.
    boxes.shown.clear();
    f->Command2(2)->click();
    drain();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "断面サイズに使用できない文字が含まれています。");
    EXPECT_EQ(f->Grid->Row(), 5);
    EXPECT_EQ(f->Grid->Col(), 2);
    EXPECT_FALSE(QFileInfo::exists(framesPath()));
    EXPECT_FALSE(QFileInfo::exists(barsPath()));
}

TEST_F(FrameEditor, LeavingUnsavedPutsBothFilesBackAsTheyWere)
{
    struct Case {
        const char* name;
        bool filesBefore;
        bool byShowBars;   // else by a 次へ that stopped on the no-frames message
    };
    const Case cases[] = {{"files, 棒入力確認", true, true}, {"no files, 棒入力確認", false, true},
                          {"files, empty 次へ", true, false}};
    for (const Case& c : cases) {
        // The cases share the same paths, so the files left by the previous one are removed first.
        QFile::remove(framesPath());
        QFile::remove(barsPath());
        if (c.filesBefore) {
            writeList({{"OLD", "25", 500, 400, 1}}, true);
            writeList({{"OLD", "25", 500, 0, 2}, {"OLD", "25", 400, 0, 2}}, false);
        }
        // Taken before the form opens, as this is the state that leaving must bring back.
        const auto framesBefore = bytesOf(framesPath());
        const auto barsBefore = bytesOf(barsPath());
        frmInp5* f = open();
        ASSERT_NE(f, nullptr) << c.name;
        goTo(f, 10, 1);
        for (int r = 1; r <= 2; ++r)
            setRow(f, r, {"", "", "", "", ""});
        if (c.byShowBars) {
            setRow(f, 1, {"NEW", "", "700", "600", "1"});
            showBars(f);
        } else {
            f->Command2(0)->click();
            drain();
        }
        // Makes sure the frame file really changed. Otherwise the comparison after leaving would
        // prove nothing. Even 次へ on an empty list has written it by the time its message appears.
        ASSERT_NE(bytesOf(framesPath()), framesBefore) << c.name;

        // Now invalid; Yes: back without saving, both files as they were.
        setRow(f, 3, {"", "x", "", "", ""});
        boxes.shown.clear();
        boxes.answer(msgbox::IdYes);
        f->Command2(1)->click();
        drain();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(log.last(), "frmInp2") << c.name;
        EXPECT_EQ(forms::find("frmInp5"), nullptr) << c.name;
        // In the case without files both sides are empty, so the files made by 棒入力確認 must be gone
        // again.
        EXPECT_EQ(bytesOf(framesPath()), framesBefore) << c.name;
        EXPECT_EQ(bytesOf(barsPath()), barsBefore) << c.name;
        EXPECT_EQ(appState().DataChanged, 0) << c.name;
        boxes.shown.clear();
    }
}

TEST_F(FrameEditor, FilesThatCannotBeWrittenOrPutBackKeepTheEditor)
{
    // The bar list cannot be written (a folder in its place): the conversion fails.
    ASSERT_TRUE(QDir().mkpath(barsPath()));
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    setRow(f, 1, {"W1", "25", "1200", "800", "3"});
    f->GridChanged = -1;
    // Unlike the empty list, a failed write also holds back 前画面: both buttons keep the form open
    // and leave DataChanged at 0.
    for (int button : {0, 1}) {
        boxes.shown.clear();
        f->Command2(button)->click();
        drain();
        ASSERT_EQ(boxes.shown.size(), 1u) << button;
        EXPECT_TRUE(boxes.shown[0].text.startsWith("切り棒データ（KIRIxITAv3.DAT）を保存できませんでした。\r\n"))
            << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(f->isLoaded());
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(appState().DataChanged, 0);
    }
    EXPECT_EQ(f->CloseRefused, 1);

    // The frame list cannot be written either.
    QFile::remove(framesPath());
    ASSERT_TRUE(QDir().mkpath(framesPath()));
    boxes.shown.clear();
    f->Command2(0)->click();
    drain();
    // The bar path is still blocked as well, but the message names the frame list, which shows
    // that it is written first.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("窓枠データ（KIRIxWAKv3.DAT）を保存できませんでした。\r\n"));
    EXPECT_TRUE(f->isLoaded());

    // What was written cannot be put back: the editor says so and stays.
    QDir(framesPath()).removeRecursively();
    QDir(barsPath()).removeRecursively();
    writeList({{"OLD", "25", 500, 400, 1}}, true);
    writeList({{"OLD", "25", 500, 0, 2}, {"OLD", "25", 400, 0, 2}}, false);
    f->unload();
    drain();
    f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    setRow(f, 1, {"W1", "25", "1200", "800", "3"});
    // Writes both files over the OLD ones, so that leaving has something to put back.
    showBars(f);
    QFile::remove(barsPath());
    // A folder with something in it can be neither overwritten as a file nor removed by a plain
    // delete, so the old bar list cannot return.
    ASSERT_TRUE(QDir().mkpath(barsPath() + "/x"));
    setRow(f, 2, {"", "x", "", "", ""});
    boxes.shown.clear();
    boxes.answer(msgbox::IdYes);
    f->close();
    drain();
    // The first box is the question answered with Yes, the second reports that the files could not
    // be put back.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(
        "窓枠データ（KIRIxWAKv3.DAT）と切り棒データ（KIRIxITAv3.DAT）を元に戻せませんでした。\r\n"));
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FrameEditor, ThreeThousandFramesShowAsTwelveThousandBars)
{
    std::vector<Row> frames(3000, {"W", "25", 1200, 800, 1});
    writeList(frames, true);
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Grid->TextMatrix(3000, 1), "W");
    int rows = 0;
    showBars(f, [&](frmInp4* view) { rows = view->Grid->Rows(); });
    // The extra row is the heading.
    EXPECT_EQ(rows, 6001);   // two bars a frame: 6000
    EXPECT_EQ(readList(false).size(), 6001u);

    // Square frames of more than 8000 give four bars each: 12000 from 3000 frames.
    std::vector<Row> squares(3000, {"S", "25", 900, 900, 9000});
    // Four members of 9000 frames would be 36000, above the 32767 a count can hold, while 8000
    // frames give 32000 and still fit. The bars are therefore split, each keeping 9000.
    writeList(squares, true);
    // The open editor still holds the first list, so it has to be opened again to load the
    // squares.
    f->unload();
    drain();
    f = open();
    ASSERT_NE(f, nullptr);
    QString last;
    showBars(f, [&](frmInp4* view) {
        rows = view->Grid->Rows();
        // Row 12000 is the last bar, the fourth one of frame 3000, and column 4 holds its count.
        last = view->Grid->TextMatrix(12000, 4);
    });
    EXPECT_EQ(rows, 12001);
    EXPECT_EQ(last, " 9000");
}

TEST_F(FrameEditor, PrintHandsOverKind15)
{
    frmInp5* f = open();
    ASSERT_NE(f, nullptr);
    goTo(f, 10, 1);
    setRow(f, 1, {"W1", "25", "1", "1", "1"});
    f->cmdPrn->click();
    drain();
    // The log shows the print form, the kind handed over and the mark of the row, and the editor
    // stays open behind it.
    EXPECT_EQ(log, QStringList({"frmAna3", "PrintKind 15", "W1"}));
    EXPECT_TRUE(f->isLoaded());
}

}  // namespace
