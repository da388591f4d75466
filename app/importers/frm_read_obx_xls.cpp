/*
 * Drives the import of a yield workbook from a form. Choosing a file puts its path in xlsFileName,
 * converts the workbook at once and may fill Text1; 取込 later hands both texts to yieldimport, so
 * these two widgets are what carries the choice from one step to the next. Each step builds its
 * own WorkbookConversion, with an ImportFormObserver that turns messages into boxes and progress
 * into ProgressBar1. ImportBusy holds off 取込, キャンセル and the close box while an import runs.
 */
#include "frm_read_obx_xls.h"

#include <QApplication>
#include <QFont>

#include "busy_cursor.h"
#include "core_observer.h"
#include "file_dialogs.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "message_box.h"
#include "spreadsheet_conversion.h"
#include "twips.h"
#include "yield_workbook_conversion.h"
#include "yield_workbook_import.h"

namespace {

// Shared by all instances of the form; while it is 0 or less, setTimeout is not called and a
// WorkbookConversion keeps its own default.
int s_timeoutMs = 0;

// Boxes as message boxes (without the hourglass over them), the progress on ProgressBar1,
// repainted at once: the import does not let window events run.
class ImportFormObserver : public CoreObserver {
public:
    explicit ImportFormObserver(frmReadOBXXLS& form) : m_form(form) {}

    void message(const QString& text, const QString& title, Icon icon) override
    {
        // The earlier state is put back after the box, so a message that comes without an
        // hourglass does not leave one behind.
        const bool busy = busycursor::isBusy();
        busycursor::setBusy(false);
        // The cast carries the bare number over, so both Icon enums must number their members
        // alike.
        msgbox::show(title, text, msgbox::Buttons::Ok, msgbox::Icon(int(icon)));
        busycursor::setBusy(busy);
    }
    void showProgress(bool visible) override
    {
        if (visible)
            m_form.ProgressBar1->setRange(0, 100);
        m_form.ProgressBar1->setVisible(visible);
    }
    void drawProgress(double percent, const QString& text) override
    {
        (void)text;
        // The fraction is cut off, so 45.9 shows as 45.
        m_form.ProgressBar1->setValue(int(percent));
        m_form.ProgressBar1->repaint();
    }

private:
    frmReadOBXXLS& m_form;
};

}  // namespace

frmReadOBXXLS::frmReadOBXXLS() : Form(QStringLiteral("frmReadOBXXLS"))
{
    setWindowTitle(QStringLiteral("歩留解析表取込"));
    KeyPreview = true;

    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(11.25);

    Label1 = new QLabel(QStringLiteral("歩留解析表を指定してください（ ********．ｘｌｓ ）"), client());
    Label1->setFont(font);
    twips::setGeometry(Label1, 240, 180, 6645, 255);

    xlsFileName = new QLabel(client());
    xlsFileName->setTextFormat(Qt::PlainText);   // a path, never markup
    xlsFileName->setFont(font);
    xlsFileName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    xlsFileName->setAutoFillBackground(true);
    xlsFileName->setBackgroundRole(QPalette::Base);
    twips::setGeometry(xlsFileName, 210, 450, 11085, 315);

    Command1 = new QPushButton(QStringLiteral("参照"), client());
    // In a dialog, Enter in another field can press an auto-default button; here Enter in Text1
    // may only move the focus.
    Command1->setAutoDefault(false);
    twips::setGeometry(Command1, 11370, 420, 915, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Label2 = new QLabel(QStringLiteral("物件名"), client());
    Label2->setFont(font);
    twips::setGeometry(Label2, 210, 1020, 855, 255);

    Text1 = new QLineEdit(client());
    Text1->setFont(font);
    twips::setGeometry(Text1, 1110, 990, 10215, 315);

    const char* captions[] = {"取込", "キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), client());
        button->setAutoDefault(false);
        // Button 0 stands at 9510 and button 1 at 9510 + 1470 = 10980; with a width of 1335 that
        // leaves a gap of 135 twips.
        twips::setGeometry(button, 9510 + i * 1470, 1650, 1335, 615);
        Command2.add(i, button);
    }
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });

    ProgressBar1 = new QProgressBar(client());
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    twips::setGeometry(ProgressBar1, 150, 1890, 8985, 345);

    setTabOrder(Command1, Text1);
    setTabOrder(Text1, Command2(0));
    setTabOrder(Command2(0), Command2(1));

    resize(twips::toPixelsX(12465, this), twips::toPixelsY(2490, this));
}

void frmReadOBXXLS::setConversionTimeout(int milliseconds) { s_timeoutMs = milliseconds; }

void frmReadOBXXLS::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    xlsFileName->clear();
    Text1->clear();
    ProgressBar1->hide();
    ImportBusy = 0;
}

void frmReadOBXXLS::Command1_Click()
{
    filedialogs::Request request;
    request.fileName = Text1->text();
    request.filter = QStringLiteral("歩留解析表(*.xls)|*.xls");
    request.defaultExt = QStringLiteral("xls");
    request.fileMustExist = true;
    request.owner = this;
    const std::optional<QString> chosen = filedialogs::getOpenFileName(request);
    if (!chosen)
        return;
    xlsFileName->setText(*chosen);
    // The conversion blocks for seconds: the form is drawn now, without the closed dialog on it.
    repaint();

    busycursor::Scope hourglass;
    // The conversion is declared after the observer it is given, so it is destroyed first and does
    // not outlive it.
    ImportFormObserver observer(*this);
    WorkbookConversion conversion(observer);
    if (s_timeoutMs > 0)
        conversion.setTimeout(s_timeoutMs);
    const QString suggestion = yieldimport::ConvertChosenWorkbook(xlsFileName->text(), conversion, observer);
    // An empty suggestion leaves the name already typed.
    if (!suggestion.isEmpty())
        Text1->setText(suggestion);
}

void frmReadOBXXLS::Command2_Click(int Index) { ImportYieldWorkbook(Index); }

void frmReadOBXXLS::ImportYieldWorkbook(int Index)
{
    if (ImportBusy == -1)
        return;
    if (Index == 1) {
        openForm(QStringLiteral("frmStart"));
        unload();
        return;
    }
    if (Index != 0)
        return;

    ImportBusy = -1;
    yieldimport::Outcome outcome;
    {
        // The inner block ends the hourglass and the conversion before frmStart is opened.
        busycursor::Scope hourglass;
        ImportFormObserver observer(*this);
        WorkbookConversion conversion(observer);
        if (s_timeoutMs > 0)
            conversion.setTimeout(s_timeoutMs);
        outcome = yieldimport::ImportYieldWorkbookFiles(xlsFileName->text(), Text1->text(), conversion, observer);
    }
    // After another outcome the form stays open, so the user can change the entries and try again.
    if (outcome == yieldimport::Outcome::Done) {
        openForm(QStringLiteral("frmStart"));
        unload();
    }
    ImportBusy = 0;
}

void frmReadOBXXLS::Form_KeyPress(int& keyAscii)
{
    // Enter in the name box moves on to 取込; it does not import.
    if (keyAscii == 13 && QApplication::focusWidget() == Text1) {
        keyAscii = 0;
        Command2(0)->setFocus(Qt::TabFocusReason);
    }
}

void frmReadOBXXLS::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    // Modes other than the close box go through even while ImportBusy is -1, as it still is when
    // ImportYieldWorkbook calls unload() after a finished import.
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    if (ImportBusy == -1) {
        cancel = true;
        return;
    }
    Command2_Click(1);
}
