#include "frm_inp2.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QTimer>

#include "app_state.h"
#include "conditions_entry.h"
#include "file_dialogs.h"
#include "form_core_observer.h"
#include "form_helpers.h"
#include "frm_icon.h"
#include "grid_edit.h"
#include "item_names_file.h"
#include "member_import.h"
#include "message_box.h"
#include "picture_box.h"
#include "twips.h"

namespace cf = conditionsform;

namespace {

const char* const FileFilter = "CSVﾌｧｲﾙ|*.CSV;*.csv|全てのﾌｧｲﾙ(*.*)|*";
const char* const SaveFailedText = "作業管理データを保存できませんでした。";
const int ButtonWidth = 1335;
const int ButtonHeight = 615;

QLabel* makeLabel(QWidget* parent, const char* text, int left, int top, int width, int height = 300)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    twips::setGeometry(label, left, top, width, height);
    return label;
}

QLineEdit* makeBox(QWidget* parent, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    twips::setGeometry(box, left, top, width, 330);
    return box;
}

int bottomOf(const QWidget* w) { return twips::top(w) + twips::height(w); }

}  // namespace

frmInp2::frmInp2() : Form(QStringLiteral("frmInp2"))
{
    setWindowTitle(QString::fromUtf8(cf::Caption));
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    KeyPreview = true;

    // Frame1: the six header items, cutting kind and stock kind.
    Frame1 = new QGroupBox(client());
    twips::setGeometry(Frame1, 250, 120, 9855, 2655);
    struct Item { int label; int left; int top; int width; int boxLeft; int boxWidth; };
    const Item items[] = {
        {0, 240, 240, 1800, 2100, 7500}, {1, 240, 640, 1800, 2100, 7500},
        {2, 240, 1040, 1800, 2100, 2700}, {3, 5000, 1040, 1500, 6600, 3000},
        {4, 240, 1440, 1800, 2100, 2700}, {5, 5000, 1440, 1500, 6600, 3000},
    };
    for (const Item& it : items) {
        Label1.add(it.label, makeLabel(Frame1, "", it.left, it.top + 30, it.width));
        Text1.add(it.label, makeBox(Frame1, it.boxLeft, it.top, it.boxWidth));
    }
    Label1.add(7, makeLabel(Frame1, "板取種類", 240, 1870, 1800));
    Label1.add(6, makeLabel(Frame1, "定板種類", 240, 2270, 1800));
    for (int i = 0; i < 2; ++i) {
        auto* combo = new QComboBox(Frame1);
        twips::setGeometry(combo, 2100, i == 0 ? 1840 : 2240, 4500, 330);
        Combo1.add(i, combo);
    }

    // Frame4: remnant use.
    Frame4 = new QGroupBox(QString::fromUtf8("残材の使用"), client());
    twips::setGeometry(Frame4, 250, 2880, 9855, 1335);
    Label4.add(0, makeLabel(Frame4, "残材の使用", 240, 360, 1800));
    Frame5 = new QGroupBox(Frame4);
    twips::setGeometry(Frame5, 2100, 200, 3300, 500);
    Option2.add(0, new QRadioButton(QString::fromUtf8("使用しない"), Frame5));
    Option2.add(1, new QRadioButton(QString::fromUtf8("使用する"), Frame5));
    twips::setGeometry(Option2(0), 120, 120, 1500, 300);
    twips::setGeometry(Option2(1), 1700, 120, 1500, 300);
    Option2(0)->setChecked(true);
    Label5 = makeLabel(Frame4, cf::NoRemnantsNote, 5000, 840, 4700);
    QPalette notePalette = Label5->palette();
    notePalette.setColor(QPalette::WindowText, QColor(128, 128, 255));
    Label5->setPalette(notePalette);
    Label4.add(1, makeLabel(Frame4, "残材の縁取り寸法", 240, 840, 1800));
    Text2.add(4, makeBox(Frame4, 2100, 800, 1500));
    Label4.add(2, makeLabel(Frame4, "(mm)", 3700, 840, 600));

    // Frame2: stock sizes.
    Frame2 = new QGroupBox(client());
    twips::setGeometry(Frame2, 250, 4320, 9855, 2655);
    Label2 = makeLabel(Frame2, "定板指定", 240, 270, 1800);
    List1 = new QListWidget(Frame2);
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    twips::setGeometry(List1, 2100, 240, 3900, 2235);
    AllSet = new QPushButton(QString::fromUtf8("全指定"), Frame2);
    AllClear = new QPushButton(QString::fromUtf8("全解除"), Frame2);
    twips::setGeometry(AllSet, 6200, 240, 1200, 400);
    twips::setGeometry(AllClear, 7500, 240, 1200, 400);
    const std::array<QString, 4> plateLabels = cf::trimLabels(0);
    Label3.add(0, makeLabel(Frame2, "", 6200, 1400, 2600));
    Text2.add(0, makeBox(Frame2, 6200, 1760, 1500));
    Label3.add(4, makeLabel(Frame2, "(mm)", 7800, 1800, 600));

    // Frame3: piece margin, direction, exclusion size.
    Frame3 = new QGroupBox(client());
    twips::setGeometry(Frame3, 250, 7080, 9855, 1455);
    Label3.add(1, makeLabel(Frame3, "", 240, 300, 2000));
    Text2.add(1, makeBox(Frame3, 2400, 270, 1500));
    Label3.add(5, makeLabel(Frame3, "(mm)", 4000, 300, 600));
    Label3.add(2, makeLabel(Frame3, "", 5200, 300, 1400));
    Combo2 = new QComboBox(Frame3);
    twips::setGeometry(Combo2, 6700, 270, 2000, 330);
    Label3.add(3, makeLabel(Frame3, "", 240, 840, 2000));
    Text2.add(2, makeBox(Frame3, 2400, 810, 1500));
    Label3.add(6, makeLabel(Frame3, "×", 4000, 840, 300));
    Text2.add(3, makeBox(Frame3, 4400, 810, 1500));
    Label3.add(7, makeLabel(Frame3, "(mm)", 6000, 840, 600));
    for (int i = 0; i < 4; ++i)
        Label3(i)->setText(plateLabels[size_t(i)]);

    // Frame7: the member-CSV choice.
    Frame7 = new QGroupBox(QString::fromUtf8("ＣＳＶファイルの読み込み"), client());
    twips::setGeometry(Frame7, 250, 8640, 9855, 975);
    Frame8 = new QGroupBox(Frame7);
    twips::setGeometry(Frame8, 240, 240, 3300, 560);
    Option1.add(0, new QRadioButton(QString::fromUtf8("読み込まない"), Frame8));
    Option1.add(1, new QRadioButton(QString::fromUtf8("読み込む"), Frame8));
    twips::setGeometry(Option1(0), 120, 150, 1600, 300);
    twips::setGeometry(Option1(1), 1800, 150, 1400, 300);
    Option1(0)->setChecked(true);
    Text3 = makeBox(Frame7, 3700, 370, 4600);
    Command3 = new QPushButton(QString::fromUtf8("参照"), Frame7);
    twips::setGeometry(Command3, 8450, 330, 1200, 400);

    Command2.add(0, new QPushButton(QString::fromUtf8("次画面"), client()));
    Command2.add(1, new QPushButton(QString::fromUtf8("前画面"), client()));
    twips::setGeometry(Command2(0), 8760, 9715, ButtonWidth, ButtonHeight);
    twips::setGeometry(Command2(1), 7200, 9715, ButtonWidth, ButtonHeight);

    StatusBar = new PictureBox(client());
    twips::setGeometry(StatusBar, 200, 4000, 9955, 500);
    StatusBar->hide();

    for (QPushButton* b : {AllSet, AllClear, Command3, Command2(0), Command2(1)})
        b->setAutoDefault(false);
    for (QLineEdit* box : {Text2(0), Text2(1), Text2(2), Text2(3), Text2(4)})
        box->setMaxLength(32767);

    // The order in which Enter (FocusNextControl) and Tab move on.
    const std::pair<QWidget*, int> order[] = {
        {Text1(0), 0}, {Text1(1), 1}, {Text1(2), 2}, {Text1(3), 3}, {Text1(4), 4}, {Text1(5), 5},
        {Combo1(0), 6}, {Combo1(1), 7}, {Option2(1), 8}, {Option2(0), 9}, {Text2(4), 10}, {List1, 11},
        {Text2(0), 12}, {Text2(1), 13}, {Combo2, 14}, {Text2(2), 15}, {Text2(3), 16}, {Option1(0), 17},
        {Option1(1), 18}, {Text3, 19}, {Command3, 20}, {Command2(0), 21}, {Command2(1), 22},
        {AllSet, 52}, {AllClear, 53},
    };
    for (const auto& [control, index] : order)
        gridedit::setTabIndex(control, index);
    gridedit::applyTabOrder(this);

    Combo1.connectEach(qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { Combo1_Click(i); });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this] { Combo2_Click(); });
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { List1_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(Option1(i), &QRadioButton::toggled, this, [this, i](bool on) { if (on) Option1_Click(i); });
        connect(Option2(i), &QRadioButton::toggled, this, [this, i](bool on) { if (on) Option2_Click(i); });
    }
    Text1.connectEach(&QLineEdit::textChanged, this, [this](int i) { Text1_Change(i); });
    Text2.connectEach(&QLineEdit::textChanged, this, [this](int i) { Text2_Change(i); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    connect(AllSet, &QPushButton::clicked, this, [this] { AllSet_Click(); });
    connect(AllClear, &QPushButton::clicked, this, [this] { AllClear_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Command2.connectEach(&QPushButton::clicked, this, [this](int i) { Command2_Click(i); });
}

// ---- Loading ----

void frmInp2::Form_Load()
{
    const ApplicationState& s = appState();
    Tag = QStringLiteral("Init");
    setWindowIcon(frmIcon::Icon());
    SetModelCaption(this);

    std::vector<QString> names;
    ReadWriteItemNames(0, names);
    for (int i = 0; i < 6; ++i)
        Label1(i)->setText(size_t(i) + 1 < names.size() ? names[size_t(i) + 1] : QString());

    ReadWriteStockTypes(0, m_stockTypes);
    ReadWriteStockSizes(0, m_stockSizes);
    Label5->hide();

    if (s.RemnantOption == 1) {
        Frame4->show();
        ReadWriteRemnants(0, m_remnants);
        Label5->show();
        Frame5->setEnabled(false);
        Text2(4)->setEnabled(false);
        Option2(0)->setChecked(true);
    } else {
        // Without the remnant frame the frames below it move up into its place.
        Frame4->hide();
        const int d = twips::top(Frame2) - twips::top(Frame4);
        twips::setTop(Frame2, twips::top(Frame2) - d);
        twips::setTop(Frame3, twips::top(Frame3) - d);
        twips::setTop(Frame7, bottomOf(Frame3) + 50);
    }

    int buttonTop = 0;
    if (s.CsvModelOption == 1) {
        Frame7->show();
        buttonTop = bottomOf(Frame7) + 100;
    } else {
        Frame7->hide();
        buttonTop = bottomOf(Frame3) + 100;
    }
    twips::setTop(Command2(0), buttonTop);
    twips::setTop(Command2(1), buttonTop);
    setHeightTwips(buttonTop + ButtonHeight + 300 + nonClientHeightTwips());
    centerForm();

    // Adding to an empty combo box would select its first entry: the stock kinds start with
    // none selected.
    {
        const QSignalBlocker block(Combo1(1));
        Combo1(1)->addItems(cf::stockKinds(s.ModelKind, m_stockTypes));
        Combo1(1)->setCurrentIndex(-1);
    }
    Combo1(0)->addItems(cf::cuttingKinds(s.ModelKind));
    Combo1(0)->setCurrentIndex(0);
    Combo2->addItems({QString::fromUtf8("自由"), QString::fromUtf8("固定")});

    if (s.ModelKind == 0) {
        Combo2->setCurrentIndex(0);
    } else {
        const std::array<QString, 4> labels = cf::trimLabels(s.ModelKind);
        for (int i = 0; i < 4; ++i)
            Label3(i)->setText(labels[size_t(i)]);
        Combo2->setCurrentIndex(1);
        Combo2->setEnabled(false);
        Label3(6)->setText(QStringLiteral("(mm)"));
        Text2(3)->clear();
        Text2(3)->hide();
        Label3(7)->hide();
    }
}

void frmInp2::Form_Activate()
{
    if (Tag == QStringLiteral("Init"))
        loadConditions();
    setWidthTwips(twips::width(Frame1) + 500 + (widthTwips() - scaleWidthTwips()));
}

void frmInp2::loadConditions()
{
    const ApplicationState& s = appState();
    QStringList kinds;
    for (int i = 0; i < Combo1(1)->count(); ++i)
        kinds << Combo1(1)->itemText(i);
    const ConditionsEntry e = LoadConditionsEntry(s.ModelKind, kinds, m_stockSizes, m_remnants);

    for (int i = 0; i < 6; ++i)
        Text1(i)->setText(e.headerTexts[size_t(i)]);
    Combo1(0)->setCurrentIndex(e.cuttingKind);
    Combo1(1)->setCurrentIndex(e.stockKind.isEmpty() ? -1 : Combo1(1)->findText(e.stockKind, Qt::MatchExactly | Qt::MatchCaseSensitive));
    for (int i = 0; i < List1->count() && size_t(i) < e.sizeSelected.size(); ++i)
        List1->item(i)->setSelected(e.sizeSelected[size_t(i)]);

    Text2(0)->setText(e.stockTrimText);
    Text2(1)->setText(e.pieceMarginText);
    if (Combo2->isEnabled())
        Combo2->setCurrentIndex(Combo2->findText(e.direction, Qt::MatchExactly | Qt::MatchCaseSensitive));
    Text2(2)->setText(e.exclusionXText);
    // The exclusion Y of a bar model stays empty: its box is hidden and saves 0.
    if (s.ModelKind == 0)
        Text2(3)->setText(e.exclusionYText);

    if (s.CsvModelOption == 1) {
        Option1(e.csvRead ? 1 : 0)->setChecked(true);
        Text3->setText(e.csvPathText);
    }
    if (s.RemnantOption == 1) {
        const bool use = e.useRemnants && Frame4->isVisibleTo(this) && Frame5->isEnabled();
        Option2(use ? 1 : 0)->setChecked(true);
        Text2(4)->setText(e.remnantTrimText);
    }
    Tag.clear();
    m_changed = 0;
}

// ---- The controls ----

void frmInp2::markChanged()
{
    if (Tag != QStringLiteral("Init"))
        m_changed = -1;
}

void frmInp2::Combo1_Click(int Index)
{
    const ApplicationState& s = appState();
    markChanged();
    if (Index == 0) {
        const std::array<QString, 4> labels = cf::trimLabels(s.ModelKind);
        for (int i = 0; i < 4; ++i)
            Label3(i)->setText(labels[size_t(i)]);
        if (s.ModelKind != 0) {
            const int fixed = Combo2->findText(QString::fromUtf8("固定"), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (fixed >= 0)
                Combo2->setCurrentIndex(fixed);
            Combo2->setEnabled(false);
            Label3(6)->hide();
            Text2(3)->hide();
        } else {
            Combo2->setEnabled(true);
            Label3(6)->show();
            Text2(3)->show();
        }
        Frame7->setVisible(Combo1(0)->currentIndex() != 1 && s.CsvModelOption == 1);
        return;
    }
    if (Index != 1 || Combo1(1)->currentIndex() < 0)
        return;

    const QString key = Combo1(1)->currentText();
    List1->clear();
    List1->addItems(cf::stockSizeEntries(key, s.ModelKind, m_stockSizes));
    Label5->hide();
    if (s.RemnantOption == 1) {
        const bool remnants = cf::hasRemnants(key, m_remnants);
        Frame5->setEnabled(remnants);
        Text2(4)->setEnabled(remnants);
        if (!remnants) {
            Label5->show();
            Option2(0)->setChecked(true);
        }
    }
}

void frmInp2::Combo2_Click() { markChanged(); }

void frmInp2::List1_Click()
{
    markChanged();
    placeStatusBar();
    StatusBar->hide();
}

void frmInp2::placeStatusBar()
{
    const int height = twips::height(StatusBar);
    twips::setGeometry(StatusBar, 200, scaleHeightTwips() / 2 - height / 2, scaleWidthTwips() - 400, height);
}

void frmInp2::Option1_Click(int) { markChanged(); }
void frmInp2::Option2_Click(int) { markChanged(); }
void frmInp2::Text1_Change(int) { markChanged(); }
void frmInp2::Text2_Change(int) { markChanged(); }
void frmInp2::Text3_Change() { markChanged(); }

void frmInp2::Text1_GotFocus(int Index)
{
    QLineEdit* box = Text1(Index);
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void frmInp2::Text2_GotFocus(int Index)
{
    QLineEdit* box = Text2(Index);
    const QString trimmed = box->text().trimmed();
    if (trimmed != box->text())
        box->setText(trimmed);
    box->selectAll();
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void frmInp2::Text3_GotFocus()
{
    const QString trimmed = Text3->text().trimmed();
    if (trimmed != Text3->text())
        Text3->setText(trimmed);
    Text3->selectAll();
    QLineEdit* box = Text3;
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void frmInp2::Text2_LostFocus(int Index)
{
    QLineEdit* box = Text2(Index);
    const QString aligned = cf::alignedNumber(box->text());
    if (aligned != box->text())
        box->setText(aligned);
}

void frmInp2::AllSet_Click()
{
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setSelected(true);
}

void frmInp2::AllClear_Click()
{
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setSelected(false);
}

bool frmInp2::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && isLoaded()) {
        // A box losing the focus to another window (a message box, a popup) has not been left.
        const auto* focus = static_cast<QFocusEvent*>(event);
        const bool in = type == QEvent::FocusIn;
        const bool windowSwitch = focus->reason() == Qt::PopupFocusReason
            || (!in && focus->reason() == Qt::ActiveWindowFocusReason);
        if (!windowSwitch) {
            if (const int i = Text1.indexOf(watched); i >= 0 && in)
                Text1_GotFocus(i);
            else if (const int j = Text2.indexOf(watched); j >= 0)
                in ? Text2_GotFocus(j) : Text2_LostFocus(j);
            else if (watched == Text3 && in)
                Text3_GotFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

void frmInp2::Form_KeyDown(int& keyCode, int shift)
{
    // Number boxes take typed digits and points only: no clipboard or other Ctrl commands.
    if (Text2.indexOf(QApplication::focusWidget()) < 0)
        return;
    if ((shift & forms::CtrlKey) || ((shift & forms::ShiftKey) && keyCode == forms::key::Insert))
        keyCode = 0;
}

void frmInp2::Form_KeyPress(int& keyAscii)
{
    QWidget* focus = QApplication::focusWidget();
    if (Text2.indexOf(focus) >= 0) {
        if (keyAscii == 13) {
            keyAscii = 0;
            FocusNextControl();
        } else if (keyAscii > 0xFFFF || !cf::numberBoxAccepts(QChar(keyAscii))) {
            keyAscii = 0;
        }
    } else if (Text1.indexOf(focus) >= 0) {
        if (keyAscii == 13) {
            keyAscii = 0;
            FocusNextControl();
        }
    } else if (focus && (Combo1.indexOf(focus) >= 0 || focus == Combo2 || focus == List1)) {
        if (keyAscii == 13)
            FocusNextControl();
    }
}

// ---- Check, save and leaving ----

ConditionsEntry frmInp2::currentEntry() const
{
    ConditionsEntry e;
    for (int i = 0; i < 6; ++i)
        e.headerTexts[size_t(i)] = Text1(i)->text();
    e.cuttingKind = Combo1(0)->currentIndex();
    e.stockKind = Combo1(1)->currentIndex() >= 0 ? Combo1(1)->currentText() : QString();
    for (int i = 0; i < List1->count(); ++i) {
        e.sizeEntries << List1->item(i)->text();
        e.sizeSelected.push_back(List1->item(i)->isSelected());
    }
    e.stockTrimText = Text2(0)->text();
    e.pieceMarginText = Text2(1)->text();
    e.direction = Combo2->currentIndex() >= 0 ? Combo2->currentText() : QString();
    e.exclusionXText = Text2(2)->text();
    e.exclusionYText = Text2(3)->text();
    e.remnantsAvailable = Frame5->isEnabled();
    e.useRemnants = Option2(1)->isChecked();
    e.remnantTrimText = Text2(4)->text();
    e.csvRead = Option1(1)->isChecked();
    e.csvPathText = Text3->text();
    return e;
}

bool frmInp2::ValidateConditions(int16_t quiet)
{
    QStringList headerNames;
    for (int i = 0; i < 6; ++i)
        headerNames << Label1(i)->text();
    const std::optional<ConditionsProblem> problem = ::ValidateConditions(currentEntry(), windowTitle(), headerNames);
    if (!problem)
        return true;
    if (quiet == 0) {
        msgbox::show(problem->title, problem->text, msgbox::Buttons::Ok, msgbox::Icon::Critical);
        QWidget* control = nullptr;
        switch (problem->control) {
        case ConditionsControl::HeaderItem:
            control = Text1(problem->headerItem);
            break;
        case ConditionsControl::CuttingKind:
            control = Combo1(0);
            break;
        case ConditionsControl::StockKind:
            control = Combo1(1);
            break;
        case ConditionsControl::StockSizes:
            control = List1;
            break;
        case ConditionsControl::CsvPath:
            control = Text3;
            break;
        }
        if (control && control->isVisibleTo(this) && control->isEnabled())
            control->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool frmInp2::saveConditions(const ConditionsEntry& entry)
{
    QString why;
    if (SaveConditions(entry, &why))
        return true;
    msgbox::show(windowTitle(), QString::fromUtf8(SaveFailedText) + "\r\n" + why, msgbox::Buttons::Ok,
                 msgbox::Icon::Critical);
    return false;
}

void frmInp2::readMemberCsv(const ConditionsEntry& entry)
{
    placeStatusBar();
    FormCoreObserver observer(StatusBar);
    ImportMemberCsv(observer, entry.stockKind, m_stockTypes, entry.csvPathText, true);
}

void frmInp2::Command2_Click(int Index)
{
    ApplicationState& s = appState();
    if (Index == 0) {
        if (!ValidateConditions(0))
            return;
        const ConditionsEntry entry = currentEntry();
        if (!saveConditions(entry))
            return;
        if (csvReadRequested(entry)) {
            bool read = true;
            if (cutListExists(s.ModelKind, entry))
                read = msgbox::show(msgbox::kProgramTitle, QString::fromUtf8(cf::ReplaceListQuestion),
                                    msgbox::Buttons::YesNo, msgbox::Icon::Warning) == msgbox::IdYes;
            if (read) {
                readMemberCsv(entry);
                m_changed = -1;
            }
        }
        s.DataChanged = int16_t(s.DataChanged | m_changed);
        const char* next = s.ModelKind == 0 ? "frmInp3" : (entry.cuttingKind == 0 ? "frmInp4" : "frmInp5");
        if (openForm(QString::fromLatin1(next)))
            unload();
        return;
    }
    if (Index != 1)
        return;

    m_stay = 0;
    if (!ValidateConditions(1)) {
        const int32_t answer = msgbox::show(msgbox::kProgramTitle, QString::fromUtf8(cf::LeaveUnsavedQuestion),
                                            msgbox::Buttons::YesNo, msgbox::Icon::Critical);
        if (answer != msgbox::IdYes) {
            ValidateConditions(0);
            m_stay = 1;
            return;
        }
    } else {
        if (!saveConditions(currentEntry())) {
            m_stay = 1;
            return;
        }
        s.DataChanged = int16_t(s.DataChanged | m_changed);
    }
    if (openForm(QStringLiteral("frmInp1")))
        unload();
    else
        m_stay = 1;
}

void frmInp2::Command3_Click()
{
    filedialogs::Request request;
    request.filter = QString::fromUtf8(FileFilter);
    request.defaultExt = QStringLiteral("CSV");
    request.fileMustExist = true;
    request.owner = this;
    const std::optional<QString> chosen = filedialogs::getOpenFileName(request);
    if (!chosen || chosen->isEmpty() || !QFileInfo(*chosen).isFile())
        return;
    Text3->setText(*chosen);
    Option1(1)->setChecked(true);
}

void frmInp2::Form_QueryUnload(bool& cancel, forms::UnloadMode mode)
{
    if (mode != forms::UnloadMode::ControlMenu)
        return;
    Command2_Click(1);
    cancel = m_stay != 0;
}
