/*
 * Shows the models of a project folder in a grid, lets the user mark rows and imports the CSV
 * files of the marked ones. Whatever sets the folder goes through setPathName, which stores it in
 * lblPathName and refills the grid. The selection has no list of its own: it lives in the cell
 * colours, which Grid1_Click paints and the import reads back through isSelected. The folder
 * dialog exchanges its values through the shared appState, with LastImportFolder carrying the
 * pick. Import, cancel and the close box end in leave, which opens frmStart.
 */
#include "frm_read_marlo_csv.h"

#include <QFont>

#include "app_state.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "marlo_import.h"
#include "message_box.h"
#include "twips.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
// Both shown and tested: Grid1_Click lets a row be selected only when its column 3 holds exactly
// this text.
const QString kHasCsv = QStringLiteral("有");

// The text without leading and trailing half-width blanks.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// An empty path becomes "/", so a caller for which empty means no folder has to test for that
// first, as ListImportModels does.
QString withSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

QFont pGothic(double points)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(points);
    return font;
}

QPushButton* makeButton(const QString& caption, QWidget* parent, int left, int top, int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    // Keeps a button that gets the focus from becoming a dialog's default button, which Enter
    // would press.
    button->setAutoDefault(false);
    twips::setGeometry(button, left, top, width, height);
    return button;
}

}  // namespace

frmReadMarloCSV::frmReadMarloCSV() : Form(QStringLiteral("frmReadMarloCSV"))
{
    setWindowTitle(QStringLiteral("板取データ取込"));
    setFont(pGothic(9));

    Frame1 = new QGroupBox(client());
    twips::setGeometry(Frame1, 150, 180, 10725, 6465);

    Label1 = new QLabel(QStringLiteral("取込む物件名フォルダを指定してください　（ XXXXXX．ITA ）"), Frame1);
    Label1->setFont(pGothic(9.75));
    twips::setGeometry(Label1, 210, 270, 10215, 285);

    lblPathName = new QLabel(Frame1);
    lblPathName->setFont(pGothic(11.25));
    // A folder name that looks like markup is shown as it is written instead of being formatted.
    lblPathName->setTextFormat(Qt::PlainText);
    twips::setGeometry(lblPathName, 240, 570, 9315, 315);

    Command1 = makeButton(QStringLiteral("参照"), Frame1, 9600, 510, 915, 405);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Frame2 = new QGroupBox(QStringLiteral("取込むモデル名を選択してください　（ XXXXXX．MDL ）"), Frame1);
    Frame2->setFont(pGothic(9.75));
    twips::setGeometry(Frame2, 210, 1080, 10275, 4425);

    Grid1 = new FlexGrid(Frame2);
    Grid1->setFont(pGothic(9));
    twips::setGeometry(Grid1, 210, 330, 9855, 3885);
    // A click: a left press on a data cell (which makes it current), then the release.
    Grid1->onMouseDown = [this](int button, int shift, int x, int y) {
        // The current cell alone does not tell where the press landed, so the point must also lie
        // inside that cell's rectangle. The right and bottom edges are excluded: a cell at left
        // 100 with width 50 takes x from 100 to 149.
        m_pressOnCell = button == 1 && shift == 0 && Grid1->Row() >= Grid1->FixedRows()
                        && Grid1->Col() >= Grid1->FixedCols() && x >= Grid1->CellLeft()
                        && x < Grid1->CellLeft() + Grid1->CellWidth() && y >= Grid1->CellTop()
                        && y < Grid1->CellTop() + Grid1->CellHeight();
    };
    Grid1->onMouseUp = [this](int button, int, int, int) {
        if (button != 1 || !m_pressOnCell)
            return;
        // Cleared before the click is handled, so one press gives at most one toggle. The place of
        // the release is not looked at.
        m_pressOnCell = false;
        Grid1_Click();
    };
    // The space bar clicks the current row, so the list can be used without the mouse.
    Grid1->onKeyPress = [this](int& keyAscii) {
        if (keyAscii == ' ') {
            keyAscii = 0;
            Grid1_Click();
        }
    };

    Label2 = new QLabel(
        QStringLiteral("モデル名をクリックすると、選択／解除します。　リバースされている行のモデルデータが取り込まれます"),
        Frame1);
    twips::setGeometry(Label2, 300, 5550, 10185, 315);

    Command3.add(0, makeButton(QStringLiteral("全選択"), Frame1, 8280, 5880, 1005, 345));
    Command3.add(1, makeButton(QStringLiteral("全解除"), Frame1, 9450, 5880, 1005, 345));
    Command3.connectEach(&QPushButton::clicked, this, [this](int index) { Command3_Click(index); });

    Command2.add(0, makeButton(QStringLiteral("取込"), client(), 8070, 6840, 1335, 615));
    Command2.add(1, makeButton(QStringLiteral("キャンセル"), client(), 9540, 6840, 1335, 615));
    Command2.connectEach(&QPushButton::clicked, this, [this](int index) { Command2_Click(index); });

    // Twips are 1/1440 inch, so at 96 dpi this is 733 by 506 pixels.
    resize(twips::toPixelsX(10995, this), twips::toPixelsY(7590, this));
}

void frmReadMarloCSV::Form_Load()
{
    setWindowIcon(frmIcon::Icon());
    // Lets only the first activation load the kept folder; a later one, as when the modal folder
    // dialog closes, would otherwise replace the folder shown.
    m_firstActivation = true;

    Grid1->setCols(4);
    // The one row is the header. Data rows start at 1, which the loops over the grid rely on.
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(1);
    // Widths in letters "x" of the form's font; the title takes what the others leave.
    const int c0 = gridedit::columnWidth(font(), QStringLiteral("x"), 5, this);
    const int c1 = gridedit::columnWidth(font(), QStringLiteral("x"), 25, this);
    const int c3 = gridedit::columnWidth(font(), QStringLiteral("x"), 12, this);
    const int widths[] = {c0, c1, Grid1->Width() - c0 - c1 - c3 - 450, c3};
    const int alignments[] = {4, 1, 1, 4};   // all vertically centred
    const char* headers[] = {"No", "モデル名(*.MDL)", "タイトル", "CSVﾌｧｲﾙ"};
    for (int c = 0; c < 4; ++c) {
        Grid1->setColWidth(c, widths[c]);
        Grid1->setColAlignment(c, alignments[c]);
        // The headers are narrow literals, so this relies on their being compiled as UTF-8.
        Grid1->setTextMatrix(0, c, QString::fromUtf8(headers[c]));
    }
    setFixedSize(size());
    centerForm();
}

void frmReadMarloCSV::Form_Activate()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    setPathName(trimBlanks(appState().LastImportFolder));
}

void frmReadMarloCSV::setPathName(const QString& text)
{
    // Choosing the folder already shown does not read the list again, so the selection stays.
    if (text == lblPathName->text())
        return;
    // Must come before the refill, which takes the folder from the label.
    lblPathName->setText(text);
    ListImportModels();
}

void frmReadMarloCSV::ListImportModels()
{
    const QString shown = trimBlanks(lblPathName->text());
    const std::vector<marloimport::ModelRow> rows =
        shown.isEmpty() ? std::vector<marloimport::ModelRow>{} : marloimport::ListImportModels(withSlash(shown));
    // One row more than there are models, for the header: three models give four rows, and model k
    // - 1 stands in row k.
    Grid1->setRows(int(rows.size()) + 1);
    for (int k = 1; k <= int(rows.size()); ++k) {
        const marloimport::ModelRow& row = rows[std::size_t(k - 1)];
        Grid1->setTextMatrix(k, 0, QString::number(k));
        Grid1->setTextMatrix(k, 1, row.folder);
        Grid1->setTextMatrix(k, 2, row.title);
        Grid1->setTextMatrix(k, 3, row.hasCsv ? kHasCsv : QStringLiteral("無"));
        // Another project: a selection made in the list before must not pick its models.
        for (int c = 1; c <= 3; ++c) {
            Grid1->setCellBackColorAt(k, c, QColor());
            Grid1->setCellForeColorAt(k, c, QColor());
        }
    }
}

// Column 1 stands for the whole row, since Grid1_Click treats columns 1 to 3 alike.
bool frmReadMarloCSV::isSelected(int row) const { return Grid1->cellBackColorAt(row, 1) == kBlue; }

// Acts on the grid's current cell, so the caller sets row and column first.
void frmReadMarloCSV::setCellSelected(bool selected)
{
    Grid1->setCellBackColor(selected ? kBlue : kWhite);
    Grid1->setCellForeColor(selected ? kWhite : kBlack);
}

void frmReadMarloCSV::Command1_Click()
{
    ApplicationState& s = appState();
    // DataPath is only borrowed to tell the dialog where to open; each way out of the loop reaches
    // the line that puts it back.
    const QString savedDataPath = s.DataPath;
    const QString savedImportFolder = s.LastImportFolder;
    // The tree opens at the folder shown; each folder clicked in it becomes DataPath, so after
    // a refused folder it opens there again.
    s.DataPath = trimBlanks(lblPathName->text());
    for (;;) {
        s.BrowseMode = 1;
        const bool shown = openForm(QStringLiteral("SetDataPath"), forms::ShowMode::Modal);
        s.BrowseMode = 0;
        if (!shown)
            break;
        if (s.LastImportFolder.isEmpty()) {
            // Cancelled: nothing was picked, so the folder kept for the next time stays (the
            // tree hands back "", which 取込 would store and read back as the data path).
            s.LastImportFolder = savedImportFolder;
            break;
        }
        // The pick must end in a slash and may be in either case: "ab.ita/" passes, "ab.ITA" does
        // not, as its last five characters are "b.ITA".
        if (s.LastImportFolder.right(5).toUpper() == QStringLiteral(".ITA/")) {
            setPathName(trimBlanks(s.LastImportFolder));
            break;
        }
        msgbox::show(marloimport::kTitle, marloimport::kNotProjectText, msgbox::Buttons::Ok, msgbox::Icon::None);
    }
    s.DataPath = savedDataPath;
}

void frmReadMarloCSV::Grid1_Click()
{
    const int row = Grid1->Row();
    if (row < Grid1->FixedRows() || Grid1->TextMatrix(row, 3) != kHasCsv)
        return;
    // Each cell toggles by its own colour: white turns blue, anything else turns white. The loop
    // leaves column 3 current.
    for (int c = 1; c <= 3; ++c) {
        Grid1->setCol(c);
        if (m_bulk)
            setCellSelected(m_bulkSelect);
        else
            setCellSelected(Grid1->CellBackColor() == kWhite);
    }
}

void frmReadMarloCSV::Command3_Click(int Index)
{
    // Makes Grid1_Click set the state instead of toggling it; otherwise selecting all would clear
    // the rows already selected. Rows without a CSV file are still passed over.
    m_bulk = true;
    m_bulkSelect = Index == 0;
    for (int r = 1; r < Grid1->Rows(); ++r) {
        Grid1->setRow(r);
        Grid1_Click();
    }
    m_bulk = false;
}

void frmReadMarloCSV::Command2_Click(int Index)
{
    if (Index == 1) {
        leave();
        return;
    }
    if (Index != 0)
        return;
    std::vector<QString> models;
    // Runs parallel to models, so the import's index leads back to the grid: with rows 2 and 5
    // selected, index 1 is row 5.
    std::vector<int> rows;
    for (int r = 1; r < Grid1->Rows(); ++r) {
        if (isSelected(r)) {
            models.push_back(Grid1->TextMatrix(r, 1));
            rows.push_back(r);
        }
    }
    const QString folder = withSlash(trimBlanks(lblPathName->text()));
    const marloimport::ImportResult result =
        marloimport::ImportModelCsvFiles(folder, models, msgbox::service(), [this, &rows](std::size_t i) {
            // The imported row's current cell turns red; the current column stays.
            Grid1->setRow(rows[i]);
            // After a selection column 3 is current, so the red normally lands there and column 1
            // keeps the blue that isSelected looks for.
            Grid1->setCellBackColor(kRed);
        });
    // With nothing selected the form stays open for another try; any other result leaves it.
    if (result == marloimport::ImportResult::NothingSelected)
        return;
    leave();
}

void frmReadMarloCSV::leave()
{
    // Unloads only once frmStart has opened, so a failed opening leaves this form in place.
    if (openForm(QStringLiteral("frmStart")))
        unload();
}

void frmReadMarloCSV::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    (void)cancel;
    // The close box takes the same way as キャンセル, so frmStart opens here too.
    if (mode == forms::UnloadMode::ControlMenu)
        Command2_Click(1);
}
