/*
 * Turns the stock-type table into the grades and sections a remnant row can choose from, and
 * checks remnant rows against them. The result of stockChoices feeds sectionChoices,
 * isPlateRemnant and checkTable; it is a snapshot, so it has to be built again after the stock
 * types change. projectFolder stands apart and works from the application state and the disk.
 */
#include "remnant_table.h"

#include <QFileInfo>
#include <QHash>

#include "app_state.h"
#include "number_text.h"
#include "settings_file.h"
#include "stock_matching.h"
#include "stock_type_table.h"
#include "trim_text.h"

namespace remnants {

QStringList columnNames()
{
    return {QStringLiteral("登録コード"), QStringLiteral("材質名"),     QStringLiteral("断面サイズ"),
            QStringLiteral("Ｘ寸法(mm)"), QStringLiteral("Ｙ寸法(mm)"), QStringLiteral("枚数（本数）")};
}

StockChoices stockChoices(const CommaTable& stockTypes)
{
    StockChoices out;
    // Maps a grade to its position, which is the same in GradeList and SectionSizeList; rows with
    // grades P, Q, P go to positions 0, 1, 0.
    QHash<QString, int> index;
    for (int r = 1; r <= stockTypes.rows(); ++r) {
        const QString& grade = stockTypes(StockTypeTable::Grade, r);
        const QString& type = stockTypes(StockTypeTable::StockShapeType, r);
        const QString section = BuildSectionSizeText(type, stockTypes(StockTypeTable::A, r),
                                                     stockTypes(StockTypeTable::B, r), QStringLiteral("*"));
        auto it = index.constFind(grade);
        if (it == index.constEnd()) {
            // The size before the append is the position the new grade is about to get, so this
            // has to come before the append. Both lists then grow together, which keeps them
            // parallel.
            it = index.insert(grade, int(out.GradeList.size()));
            out.GradeList << grade;
            out.SectionSizeList.emplace_back();
        }
        out.SectionSizeList[std::size_t(*it)] << section;
        if (type == stocktypes::PlateType)
            out.plates.emplace_back(grade, section);
    }
    return out;
}

QStringList sectionChoices(const StockChoices& choices, const QString& gradeText)
{
    QStringList out;
    for (std::size_t i = 0; i < choices.SectionSizeList.size(); ++i) {
        // There is no stop at the first hit: grades that differ as exact texts are separate
        // entries, yet SameKey may find several of them equal to the text.
        if (SameKey(choices.GradeList[qsizetype(i)], gradeText))
            out << choices.SectionSizeList[i];
    }
    return out;
}

bool isPlateRemnant(const StockChoices& choices, const QString& grade, const QString& section)
{
    const QString g = NoSpc(grade);
    // The mark alone decides, even when no plate row of the stock-type table has this grade.
    if (g.contains(QStringLiteral("①")))
        return true;
    for (const auto& [plateGrade, plateSection] : choices.plates) {
        if (plateGrade == g && SameKey(plateSection, section))
            return true;
    }
    return false;
}

celledit::GridEditConfig editConfig(int capacity)
{
    using celledit::CellEditor;
    celledit::GridEditConfig config;
    const QString decimal = QStringLiteral(".0");
    const QString digits = QStringLiteral("0");
    config.columns = {
        {.editor = CellEditor::None},
        {.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("a-e.0")},
        {.editor = CellEditor::ComboBox, .keyClasses = digits},
        {.editor = CellEditor::ComboBox, .keyClasses = digits},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
        {.editor = CellEditor::TextBox, .keyClasses = decimal},
        {.editor = CellEditor::TextBox, .keyClasses = digits},
    };
    config.capacity = capacity;
    // The sections on offer depend on the grade typed in the same row, so a list filled once would
    // go stale when that grade changes.
    config.refillChoices = true;
    config.comboKeys = false;
    config.sortRule = editcmd::SortRule::None;   // the table has no sort entry
    return config;
}

namespace {

std::optional<tableedit::CellFailure> checkRow(const celledit::CellReader& cell, int r, const StockChoices& choices)
{
    auto positive = [&](int c) { return numtext::readNumber(cell(r, c)) > 0; };
    const QString grade = NoSpc(cell(r, GradeColumn));
    if (grade.isEmpty())
        return tableedit::CellFailure{r, GradeColumn, NoGradeText};
    // Exact membership is stricter than the SameKey match of sectionChoices, so a grade can be
    // offered sections and still be refused here.
    if (!choices.GradeList.contains(grade))
        return tableedit::CellFailure{r, GradeColumn, BadGradeText};
    // X is tested before Y, so a plate with neither is reported at X. For other remnants Y is not
    // looked at.
    if (isPlateRemnant(choices, grade, cell(r, SectionColumn))) {
        if (!positive(XColumn))
            return tableedit::CellFailure{r, XColumn, PlateSizeText};
        if (!positive(YColumn))
            return tableedit::CellFailure{r, YColumn, PlateSizeText};
    } else if (!positive(XColumn)) {
        return tableedit::CellFailure{r, XColumn, BarSizeText};
    }
    if (!positive(CountColumn))
        return tableedit::CellFailure{r, CountColumn, CountText};
    return std::nullopt;
}

}  // namespace

std::optional<tableedit::CellFailure> checkTable(const celledit::CellReader& cell, int rows,
                                                 const StockChoices& choices)
{
    static_assert(CodeColumn == 1);
    return tableedit::checkRows(cell, rows, columnNames(), NoCodeText,
                                [&](int r) { return checkRow(cell, r, choices); });
}

std::optional<QString> projectFolder()
{
    const ApplicationState& s = appState();
    // With an empty DataPath the folder below would become a path relative to the working
    // directory.
    if (!settingsfile::isSingleComponent(s.ProjectName) || s.DataPath.isEmpty())
        return std::nullopt;
    // No separator is put between the two parts, so DataPath has to end with one: "data/" and "P1"
    // give "data/P1/".
    const QString folder = s.DataPath + s.ProjectName + "/";
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

}  // namespace remnants
