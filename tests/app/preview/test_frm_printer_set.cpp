/*
 * Drives the printer dialog with real key and mouse events and compares its widgets with
 * appState(). A test fills the fake printer list and the stored Prn values first, because the form
 * reads them while it loads, then opens the form and acts on it. Printer and paper are written to
 * appState() during loading and at each pick, so Cancel does not undo them; the orientation is
 * written only by OK. Opening and closing are followed by drain(), so that pending events are
 * handled before the checks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app_state.h"
#include "form.h"
#include "frm_printer_set.h"
#include "gui_fixture.h"
#include "message_box.h"
#include "print_document.h"
#include "print_output.h"
#include "test_support.h"

namespace {

// Five rounds of events here, not the usual three.
void drain() { testsupport::drain(5); }

// Printers by name with the paper codes their queues report; the default printer's name.
struct FakePrinters {
    // The order here is the order in the dialog's first list, where the PDF entry follows the real
    // printers. defaultName may name a printer that is not in the list.
    QList<QPair<QString, QList<int>>> printers;
    QString defaultName;

    // The lambdas hold this and read the members at each query. A test can therefore change the
    // printers after installing, but the object must outlive the installed source.
    void install() const
    {
        printoutput::setPrinterSource({
            [this] {
                QStringList names;
                for (const auto& p : printers)
                    names << p.first;
                return names;
            },
            [this] { return defaultName; },
            [this](const QString& name) {
                for (const auto& p : printers)
                    if (p.first == name)
                        return p.second;
                return QList<int>();
            },
        });
    }
};

class PrinterSet : public testsupport::GuiFixture<> {
protected:
    // The fake source goes in while still empty; a test fills it before open().
    void SetUp() override
    {
        GuiFixture::SetUp();
        registerPrinterSetForm();
        testForms << QStringLiteral("frmPrinterSet");
        fakes.install();
        printoutput::installPaperQuery();
    }
    // The forms are unloaded while the fake source still answers. The source must then be
    // replaced, since its lambdas point into a fixture about to be destroyed.
    void TearDown() override
    {
        unloadForms(5);
        GuiFixture::TearDown();
        PrintDocument::setPaperQuery(nullptr);
        printoutput::setPrinterSource({});
    }

    // A failed show does not stop the test here, so callers check the result for null. The pointer
    // is of no use once the form is closed; tests then look the form up by name again.
    frmPrinterSet* open()
    {
        EXPECT_TRUE(forms::show(QStringLiteral("frmPrinterSet")));
        drain();
        return static_cast<frmPrinterSet*>(forms::find(QStringLiteral("frmPrinterSet")));
    }
    static QStringList items(const QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // The user picks the entry below the current one with the keyboard.
    static void pickNext(QComboBox* combo) { QTest::keyClick(combo, Qt::Key_Down); }
    // Compares pixels at the label's present size, so the expected picture is drawn at that size
    // too. Image 1 belongs to Option1(0), image 2 to Option1(1).
    static bool showsPicture(frmPrinterSet* f, int image)
    {
        return f->Picture1->pixmap().toImage() == frmPrinterSet::orientationPicture(image, f->Picture1->size()).toImage();
    }

    FakePrinters fakes;
};

const QString kPdf = QStringLiteral("PDF ファイル");

TEST_F(PrinterSet, WithoutPrintersThePdfFileIsPickedWithA4AndA3)
{
    appState().PrnDeviceName.clear();   // start-up found no default printer
    appState().PrnPaperSize = 9;
    frmPrinterSet* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("プリンタ設定"));
    EXPECT_EQ(items(f->Combo1), QStringList{kPdf});
    EXPECT_EQ(f->Combo1->currentIndex(), 0);
    // Loading alone stores the pick, before OK.
    EXPECT_EQ(appState().PrnDeviceName, kPdf);
    EXPECT_EQ(items(f->Combo2), QStringList({"A4", "A3"}));
    // The item data carries the paper code that goes into PrnPaperSize: 9 for A4, 8 for A3.
    EXPECT_EQ(f->Combo2->itemData(0).toInt(), 9);
    EXPECT_EQ(f->Combo2->itemData(1).toInt(), 8);
    EXPECT_EQ(f->Combo2->currentText(), QStringLiteral("A4"));
    EXPECT_TRUE(f->OK->isEnabled());
    EXPECT_TRUE(f->Option1(0)->isChecked());
    EXPECT_TRUE(showsPicture(f, 1));
    // Shows that the two pictures differ; otherwise the check above would prove nothing.
    EXPECT_FALSE(showsPicture(f, 2));
    EXPECT_TRUE(boxes.shown.empty());

    // Tab order: printers, papers, 縦, 横, キャンセル, OK.
    const QList<QWidget*> wanted{f->Combo1, f->Combo2, f->Option1(0), f->Option1(1), f->CANCEL, f->OK};
    QList<QWidget*> chain;
    // The focus chain is a ring that also holds other widgets, which are skipped. If a wanted
    // widget were missing, the walk would come round to Combo1 again and fill the list with a
    // repeat, so the comparison fails instead of the loop hanging.
    for (QWidget* w = f->Combo1; chain.size() < wanted.size(); w = w->nextInFocusChain())
        if (wanted.contains(w))
            chain << w;
    EXPECT_EQ(chain, wanted);
}

TEST_F(PrinterSet, StoredA3StaysOnAPrinterThatTakesIt)
{
    // Laser also reports code 1, which gets no entry in the paper list. Desk is the default, yet
    // the stored Laser wins because it is installed.
    fakes.printers = {{"Laser", {9, 8, 1}}, {"Desk", {9}}};
    fakes.defaultName = "Desk";
    appState().PrnDeviceName = QStringLiteral("Laser");
    appState().PrnPaperSize = 8;
    frmPrinterSet* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(items(f->Combo1), QStringList({"Laser", "Desk", kPdf}));
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("Laser"));
    EXPECT_EQ(items(f->Combo2), QStringList({"A4", "A3"}));
    EXPECT_EQ(f->Combo2->currentText(), QStringLiteral("A3"));
    EXPECT_EQ(appState().PrnPaperSize, 8);
}

// Desk does not take the stored 8, so the pick moves the paper to 9 along with the printer name.
TEST_F(PrinterSet, PickingAnA4OnlyPrinterStoresA4AtOnceAndCancelKeepsThePick)
{
    fakes.printers = {{"Laser", {9, 8}}, {"Desk", {9}}};
    fakes.defaultName = "Laser";
    appState().PrnDeviceName = QStringLiteral("Laser");
    appState().PrnPaperSize = 8;
    appState().PrnLandscape = 0;
    frmPrinterSet* f = open();
    ASSERT_NE(f, nullptr);
    pickNext(f->Combo1);
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("Desk"));
    EXPECT_EQ(appState().PrnDeviceName, QStringLiteral("Desk"));
    EXPECT_EQ(items(f->Combo2), QStringList{"A4"});
    EXPECT_EQ(appState().PrnPaperSize, 9);

    QTest::mouseClick(f->Option1(1), Qt::LeftButton);   // 横: shown, not stored
    EXPECT_TRUE(showsPicture(f, 2));
    EXPECT_EQ(appState().PrnLandscape, 0);
    QTest::mouseClick(f->CANCEL, Qt::LeftButton);
    drain();
    EXPECT_EQ(forms::find(QStringLiteral("frmPrinterSet")), nullptr);
    EXPECT_EQ(appState().PrnDeviceName, QStringLiteral("Desk"));
    EXPECT_EQ(appState().PrnPaperSize, 9);
    EXPECT_EQ(appState().PrnLandscape, 0);
}

TEST_F(PrinterSet, LoadingFallsBackToTheDefaultPrinterThenToThePdfFile)
{
    struct Case {
        const char* stored;
        const char* defaultName;
        int16_t storedPaper;
        const char* picked;
        int16_t paper;
    };
    // In the first row Desk takes only 9, so the stored 8 becomes 9. In the second the default is
    // not installed either, and the PDF file keeps 8 because it takes both sizes. In the last the
    // stored Desk goes before the default Laser.
    const Case cases[] = {
        {"Gone", "Desk", 8, "Desk", 9},        // no longer installed: the default, its first size
        {"Gone", "Elsewhere", 8, "PDF ファイル", 8},
        {"", "", 9, "PDF ファイル", 9},
        {"Desk", "Laser", 9, "Desk", 9},
    };
    fakes.printers = {{"Laser", {9, 8}}, {"Desk", {9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fakes.defaultName = QString::fromUtf8(c.defaultName);
        // Each load writes its picks back, so both stored values are set anew for every case.
        appState().PrnDeviceName = QString::fromUtf8(c.stored);
        appState().PrnPaperSize = c.storedPaper;
        frmPrinterSet* f = open();
        ASSERT_NE(f, nullptr);
        QTest::mouseClick(f->CANCEL, Qt::LeftButton);   // cancelled at once: the load's picks stay
        drain();
        EXPECT_EQ(appState().PrnDeviceName, QString::fromUtf8(c.picked));
        EXPECT_EQ(appState().PrnPaperSize, c.paper);
    }
}

TEST_F(PrinterSet, WhileThePrintSystemCannotBeAskedTheStoredPrinterStaysUntilTheUserPicksAnother)
{
    // An empty optional means that the list could not be had, which differs from an empty list:
    // with the latter a stored name that is not found gives way to the PDF file. This source
    // replaces the one from SetUp.
    printoutput::setPrinterSource({[] { return std::optional<QStringList>(); }, [] { return QString(); }, {}});
    struct Case { const char* stored; QStringList listed; };
    const Case cases[] = {
        {"Laser", {"Laser", kPdf}},   // kept, with both sizes (it tells nothing of its papers)
        {"PDF ファイル", {kPdf}},
        {"", {kPdf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        appState().PrnDeviceName = QString::fromUtf8(c.stored);
        appState().PrnPaperSize = 8;
        frmPrinterSet* f = open();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(items(f->Combo1), c.listed);
        EXPECT_EQ(f->Combo1->currentIndex(), 0);
        EXPECT_EQ(items(f->Combo2), QStringList({"A4", "A3"}));
        QTest::mouseClick(f->CANCEL, Qt::LeftButton);
        drain();
        EXPECT_EQ(appState().PrnDeviceName, c.listed[0]);
        EXPECT_EQ(appState().PrnPaperSize, 8);
    }

    // The user's pick of the PDF file replaces it.
    appState().PrnDeviceName = QStringLiteral("Laser");
    // Laser is entry 0 and the PDF file entry 1, so one key press reaches it.
    frmPrinterSet* f = open();
    ASSERT_NE(f, nullptr);
    pickNext(f->Combo1);
    QTest::mouseClick(f->OK, Qt::LeftButton);
    drain();
    EXPECT_EQ(appState().PrnDeviceName, kPdf);
}

// Code 1 is neither 9 nor 8, so both sizes are refused and the paper list stays empty.
TEST_F(PrinterSet, APrinterTakingNeitherSizeLeavesNoPaperAndNoOk)
{
    fakes.printers = {{"Letter", {1}}};
    fakes.defaultName = "Letter";
    appState().PrnPaperSize = 9;
    frmPrinterSet* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Combo1->currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(f->Combo2->count(), 0);
    EXPECT_EQ(appState().PrnPaperSize, 8);   // left by the trial of A3
    EXPECT_FALSE(f->OK->isEnabled());
    // Calls the handler directly, since a disabled button ignores clicks; the handler itself has
    // to leave the form open.
    f->OK_Click();                            // nothing to confirm
    EXPECT_NE(forms::find(QStringLiteral("frmPrinterSet")), nullptr);

    pickNext(f->Combo1);   // the PDF file takes both
    EXPECT_EQ(items(f->Combo2), QStringList({"A4", "A3"}));
    EXPECT_TRUE(f->OK->isEnabled());
}

// No printers are listed, so the PDF file is the pick that OK leaves stored.
TEST_F(PrinterSet, LandscapeStoredShowsYokoAndOkStoresTheOrientation)
{
    appState().PrnLandscape = 1;
    frmPrinterSet* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Option1(1)->isChecked());
    EXPECT_TRUE(showsPicture(f, 2));
    QTest::mouseClick(f->Option1(0), Qt::LeftButton);
    EXPECT_TRUE(showsPicture(f, 1));
    QTest::mouseClick(f->OK, Qt::LeftButton);
    drain();
    EXPECT_EQ(forms::find(QStringLiteral("frmPrinterSet")), nullptr);
    EXPECT_EQ(appState().PrnLandscape, 0);
    EXPECT_EQ(appState().PrnDeviceName, kPdf);
}

// A result of 0 means the size was taken. A refused size leaves the earlier one in place: after 8
// is refused, 9 still stands. Code 256 is taken although Desk lists only 9.
TEST_F(PrinterSet, SetPaperSizeReportsWhetherTheDeviceTookTheSize)
{
    fakes.printers = {{"Desk", {9}}};
    PrintDocument probe;
    probe.setDevice(QStringLiteral("Desk"));
    EXPECT_EQ(frmPrinterSet::SetPaperSize(probe, 9), 0);
    EXPECT_EQ(frmPrinterSet::SetPaperSize(probe, 8), PrintDocument::ErrorPaperSize);
    EXPECT_EQ(probe.PaperSize(), 9);
    EXPECT_EQ(frmPrinterSet::SetPaperSize(probe, 256), 0);   // a user size of 594 × 840 mm
    EXPECT_EQ(probe.PaperSize(), 256);
    // At 56.7 units to the millimetre, 594 gives 33679.8, rounded to 33680, and 840 gives 47628.
    EXPECT_EQ(probe.PaperWidth(), 33680);
    EXPECT_EQ(probe.PaperHeight(), 47628);
}

}  // namespace
