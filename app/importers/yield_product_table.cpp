/*
 * Turns the text of the product table file into the row and suffix lists of the two modes. One
 * pass over the lines does the work: the heading met last decides how a line is read, and each row
 * is checked before it is appended. Only when the pass is through are the four counts compared
 * with the fixed sizes. Reading from a path puts just the file access in front of this. The first
 * problem ends the pass, so after a false result the tables may be partly filled and must not be
 * used.
 */
#include "yield_product_table.h"

#include <QRegularExpression>
#include <QSet>

#include "app_state.h"
#include "atomic_file.h"
#include "cp932.h"
#include "folder_lists.h"
#include "new_name.h"
#include "yield_workbook_csv.h"

namespace yieldtable {
namespace {

using yieldcsv::trimBlanks;

// None holds until the first heading; a data line met in that state is refused.
enum class Section { None, Aluminium, AluminiumSuffixes, Wood, WoodSuffixes };

// The text goes in with the last arg call, so a percent sign in it, from a product name for
// instance, is not taken for a place marker.
QString at(int line, const QString& text) { return QStringLiteral("%1行目：%2").arg(line).arg(text); }

bool fail(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return false;
}

// Digits with an optional fraction, and above zero: "2500" and "12.5" pass, while "0", ".5", "-3"
// and "1e3" do not.
bool isLength(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return form.match(text).hasMatch() && text.toDouble() > 0;
}

// Only the form is tested, without blanks or fractions: "30*105" passes, "30 * 105" and "30.5*105"
// do not.
bool isWoodSection(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]+\\*[0-9]+$"));
    return form.match(text).hasMatch();
}

// Checks a product name against the names of its mode taken so far.
bool checkName(int line, const QString& name, QSet<QString>& seen, QString* problem)
{
    if (newname::checkNewName(name, folderlists::kModelSuffix) != newname::Check::Usable)
        return fail(problem, at(line, QStringLiteral("製品名「%1」はモデルのフォルダ名に使えません。").arg(name)));
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        return fail(problem, at(line, QStringLiteral("製品名「%1」に [ ] は使えません。").arg(name)));
    // The set holds upper-case forms, so "Ab1" after "AB1" counts as a duplicate. Each mode has
    // its own set; the same name may stand in both.
    if (seen.contains(name.toUpper()))
        return fail(problem, at(line, QStringLiteral("製品名「%1」が重複しています。").arg(name)));
    seen.insert(name.toUpper());
    return true;
}

bool checkCount(const char* what, int have, int want, QString* problem)
{
    if (have == want)
        return true;
    return fail(problem, QStringLiteral("%1が%2行あります（%3行必要です）。").arg(QString::fromUtf8(what)).arg(have).arg(want));
}

}  // namespace

// The program folder's text is joined without a separator, so it has to end with one.
QString defaultPath()
{
    return appfolders::programFolder() + QStringLiteral("TABLE/OptionTable1/") + QString::fromLatin1(FileName);
}

bool parse(const QByteArray& bytes, YieldTables& tables, QString* problem)
{
    // Earlier contents are dropped, then each list gets its unused element 0. Rows pushed later
    // therefore start at index 1, and 28 rows make a list of 29 elements.
    tables = YieldTables{};
    tables.aluminium.YieldProductTable.resize(1);
    tables.aluminium.MemberSuffixList.resize(1);
    tables.wood.YieldProductTable.resize(1);
    tables.wood.MemberSuffixList.resize(1);
    QSet<QString> aluminiumNames, woodNames;

    QString text = cp932::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    Section section = Section::None;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Skipped lines are numbered too, so the number in a message is the line's place in the
        // file.
        const int line = int(i) + 1;
        const QString content = trimBlanks(lines[i]);
        if (content.isEmpty() || content.startsWith(QLatin1Char(';')))
            continue;
        if (content.startsWith(QLatin1Char('['))) {
            // Letter case is ignored, but the blank inside a heading has to match. A heading may
            // come again; its rows then follow those already taken.
            const QString name = content.toUpper();
            if (name == QLatin1String("[ALUMINIUM]"))
                section = Section::Aluminium;
            else if (name == QLatin1String("[ALUMINIUM SUFFIXES]"))
                section = Section::AluminiumSuffixes;
            else if (name == QLatin1String("[WOOD]"))
                section = Section::Wood;
            else if (name == QLatin1String("[WOOD SUFFIXES]"))
                section = Section::WoodSuffixes;
            else
                return fail(problem, at(line, QStringLiteral("見出し「%1」は使えません。").arg(content)));
            continue;
        }

        // Empty fields are kept: "A,2500," has three fields and is refused as an aluminium row.
        QStringList fields = content.split(QLatin1Char(','));
        for (QString& f : fields)
            f = trimBlanks(f);
        switch (section) {
        case Section::None:
            return fail(problem, at(line, QStringLiteral("見出しの前に行があります。")));
        case Section::Aluminium: {
            if (fields.size() != 2)
                return fail(problem, at(line, QStringLiteral("アルミ製品は「製品名,定尺」で書いてください。")));
            if (!checkName(line, fields[0], aluminiumNames, problem))
                return false;
            if (!isLength(fields[1]))
                return fail(problem, at(line, QStringLiteral("定尺「%1」が正しくありません。").arg(fields[1])));
            tables.aluminium.YieldProductTable.push_back({fields[0], fields[1], QStringLiteral("*")});
            break;
        }
        case Section::Wood: {
            // The name and the section take the first two fields. "A,30*105,3000" leaves one
            // length and is refused; 22 fields are the most a line may have.
            const qsizetype lengths = fields.size() - 2;
            if (lengths < kFewestWoodLengths || lengths > kMostWoodLengths)
                return fail(problem, at(line, QStringLiteral("集成材製品は「製品名,断面,定尺1,定尺2,…」で、定尺を%1〜%2本書いてください。")
                                                  .arg(kFewestWoodLengths)
                                                  .arg(kMostWoodLengths)));
            if (!checkName(line, fields[0], woodNames, problem))
                return false;
            if (!isWoodSection(fields[1]))
                return fail(problem, at(line, QStringLiteral("断面「%1」が正しくありません。").arg(fields[1])));
            for (qsizetype f = 2; f < fields.size(); ++f)
                if (!isLength(fields[f]))
                    return fail(problem, at(line, QStringLiteral("定尺「%1」が正しくありません。").arg(fields[f])));
            // The file has the section before the lengths, the row has it after them:
            // "A,30*105,3000,4000" becomes name "A", lengths "3000,4000" and section "30*105".
            tables.wood.YieldProductTable.push_back({fields[0], fields.mid(2).join(QLatin1Char(',')), fields[1]});
            break;
        }
        case Section::AluminiumSuffixes:
        case Section::WoodSuffixes: {
            // The whole line is the suffix, commas included, and its leading colon stays, because
            // it separates the member name from the label when a piece is marked.
            if (!content.startsWith(QStringLiteral("：")))
                return fail(problem, at(line, QStringLiteral("部材名「%1」は「：」で始めてください。").arg(content)));
            (section == Section::AluminiumSuffixes ? tables.aluminium : tables.wood).MemberSuffixList.push_back(content);
            break;
        }
        }
    }
    // The checks stop at the first wrong count, so only that one is reported. Element 0 is taken
    // off the suffix lists here, as rowCount does for the rows.
    return checkCount("アルミ製品", tables.aluminium.rowCount(), kAluminiumRows, problem)
        && checkCount("アルミ部材名", int(tables.aluminium.MemberSuffixList.size()) - 1, kAluminiumSuffixes, problem)
        && checkCount("集成材製品", tables.wood.rowCount(), kWoodRows, problem)
        && checkCount("集成材部材名", int(tables.wood.MemberSuffixList.size()) - 1, kWoodSuffixes, problem);
}

bool read(const QString& path, YieldTables& tables, QString* problem)
{
    QByteArray bytes;
    QString why;
    // When the file cannot be read, the caller's tables keep what they held; parse is what clears
    // them.
    if (!atomicfile::read(path, bytes, &why))
        return fail(problem, why);
    return parse(bytes, tables, problem);
}

}  // namespace yieldtable
