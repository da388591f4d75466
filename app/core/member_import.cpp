/*
 * Reads a member list in CSV form and replaces the cut list with the rows that fit the chosen
 * stock kind. The stock type table first gives the sizes of that kind; each line is then split,
 * its columns are located by title, its size is matched and its piece collected. Rows of the right
 * grade that cannot be used go to an error log. The log is settled before the cut list is written,
 * so a failure there leaves the cut list untouched.
 */
#include "member_import.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unistd.h>

#include "app_state.h"
#include "atomic_file.h"
#include "core_observer.h"
#include "cut_list_file.h"
#include "field_splitter.h"
#include "number_text.h"
#include "stock_matching.h"
#include "stock_tables.h"
#include "system_error.h"
#include "text_lines.h"
#include "trim_text.h"

namespace {

using numtext::readNumber;

// Column titles, in the order of the error log; the seventh, 材料名, is not read.
enum Column { PartNumber, Total, Grade, Thickness, Width, Length, MaterialName, ColumnCount };
const char* const Titles[ColumnCount] = {"部品番号", "総数", "材質", "板厚", "幅", "長さ", "材料名"};

// One accepted row; count has passed the 16-bit test, and y stays 0 except for type 1.
struct Piece {
    QString mark;
    QString size;
    float x = 0;
    float y = 0;
    int16_t count = 0;
};

void reportFileError(CoreObserver& observer, const QString& why)
{
    observer.message(QString::fromUtf8(membercsv::FileErrorText) + "\r\n" + why,
                     QString::fromUtf8(membercsv::ProgramTitle), CoreObserver::Icon::Critical);
}

bool near(double a, double b) { return std::fabs(a - b) < membercsv::Tolerance; }

// The size text of the list that the row's values match, by import type.
std::optional<QString> findSize(const membercsv::ImportSizes& s, double thickness, double width)
{
    // The first matching size wins, so the order of the table rows decides when two sizes lie
    // within the tolerance.
    for (const QString& size : s.sizes) {
        bool found = false;
        switch (s.type) {
        case 1:
            found = near(readNumber(size), thickness);
            break;
        case 2:
            found = near(readNumber(size), width);
            break;
        case 3:
        case 4:
            // Both halves of the text must match: "9*50" takes a row of thickness 9 and width 50.
            found = near(float(readNumber(LeftOfStar(size))), thickness)
                && near(float(readNumber(RightOfStar(size))), width);
            break;
        default:
            break;
        }
        if (found)
            return size;
    }
    return std::nullopt;
}

}  // namespace

namespace membercsv {

QStringList splitFields(const QString& line)
{
    QStringList fields;
    QString rest = line;
    while (!rest.isEmpty())
        fields << NextToken(rest, QStringLiteral(","), true);
    // The split above stops before the empty field after a final separator. A separator at the
    // very end can never lie inside quotes, as no quote follows it.
    if (line.endsWith(QChar(',')))
        fields << QString();
    return fields;
}

QString valueOf(const QString& field)
{
    if (field.size() >= 2 && field.startsWith(QChar('"')) && field.endsWith(QChar('"')))
        return field.mid(1, field.size() - 2);
    return field;
}

ImportSizes importSizesFor(const QString& stockKind, const CommaTable& stockTypes)
{
    // A kind such as "A[B]" is split into grade A and material B; without a bracket the material
    // stays empty.
    const qsizetype bracket = stockKind.indexOf(QChar('['));
    const QString grade = bracket < 0 ? stockKind : stockKind.left(bracket);
    QString material = bracket < 0 ? QString() : stockKind.mid(bracket + 1);
    if (material.endsWith(QChar(']')))
        material.chop(1);

    // Collects the sizes of the matching rows, each text once. The type follows the last matching
    // row with a known shape, and out is left alone when nothing matches.
    auto build = [&](bool byMaterial, ImportSizes& out) {
        bool matched = false;
        QString text;
        for (int row = 1; row <= stockTypes.rows(); ++row) {
            if (!SameKey(NoSpc(stockTypes.value(StockTypeTable::Grade, row)), grade))
                continue;
            if (byMaterial && !SameKey(stockTypes.value(StockTypeTable::MaterialName, row), material))
                continue;
            matched = true;
            const QString shape = stockTypes.value(StockTypeTable::StockShapeType, row);
            const QString a = NoSpc(stockTypes.value(StockTypeTable::A, row));
            const QString b = NoSpc(stockTypes.value(StockTypeTable::B, row));
            if (shape == QString::fromUtf8("①板")) {
                out.type = 1;
                text = a;
            } else if (shape == QString::fromUtf8("②棒")) {
                out.type = 2;
                text = b;
            } else if (shape == QString::fromUtf8("③パイプ")) {
                out.type = 3;
                text = a + "*" + b;
            } else if (shape == QString::fromUtf8("④帯板")) {
                out.type = 4;
                text = a + "*" + b;
            } else if (shape == QString::fromUtf8("⑤型鋼")) {
                out.type = 5;
                text = QStringLiteral("*");
            }
            if (std::find(out.sizes.begin(), out.sizes.end(), text) == out.sizes.end())
                out.sizes.push_back(text);
        }
        return matched;
    };

    ImportSizes sizes;
    // Rows with both the grade and the material are preferred; only when there is none does the
    // grade alone decide.
    if (!build(true, sizes)) {
        sizes = ImportSizes{};
        build(false, sizes);
    }
    return sizes;
}

}  // namespace membercsv

bool ImportMemberCsv(CoreObserver& observer, const QString& stockKind, const CommaTable& stockTypes,
                     const QString& csvPath, bool showProgress)
{
    const qsizetype bracket = stockKind.indexOf(QChar('['));
    const QString grade = bracket < 0 ? stockKind : stockKind.left(bracket);
    const membercsv::ImportSizes sizes = membercsv::importSizesFor(stockKind, stockTypes);

    // The path is taken literally: no patterns, only a regular file that opens for reading.
    const QString path = NoSpc(csvPath);
    // Opened only as a test, so that a bad path gets its own message; the contents are read below
    // through atomicfile::read.
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        observer.message(QString::fromUtf8(membercsv::BadPathText), QString::fromUtf8(membercsv::ProgramTitle),
                         CoreObserver::Icon::Critical);
        return false;
    }
    file.close();
    QByteArray bytes;
    QString readError;
    if (!atomicfile::read(path, bytes, &readError)) {
        reportFileError(observer, readError);
        return false;
    }

    const QString progressText = QString::fromUtf8(membercsv::ProgressText);
    if (showProgress) {
        observer.showProgress(true);
        observer.drawProgress(0, progressText);
        observer.letEventsRun();
    }
    auto endProgress = [&] {
        if (!showProgress)
            return;
        observer.drawProgress(100, progressText);
        observer.letEventsRun();
        observer.showProgress(false);
    };

    int position[ColumnCount];
    // -1 marks a title not yet seen. Lines are skipped until the six needed titles have been
    // found, so text above the header is passed over.
    std::fill(std::begin(position), std::end(position), -1);
    position[MaterialName] = 0;  // a list without a 材料名 column is still read
    QStringList titles;
    for (const char* t : Titles)
        titles << QString::fromUtf8(t);

    std::vector<Piece> pieces;
    QStringList rejected;
    double estimate = 0;
    int dataLines = 0;

    TextLineReader reader(bytes);
    while (const std::optional<QString> line = reader.wholeLine()) {
        observer.letEventsRun();
        const QStringList fields = membercsv::splitFields(*line);
        // Titles are looked for in every line, so a later header line can move the columns. A
        // field only has to contain the title, and the last such field in a line counts.
        for (int i = 0; i < fields.size(); ++i) {
            for (int c = 0; c < ColumnCount; ++c) {
                if (fields[i].contains(titles[c]))
                    position[c] = i;
            }
        }

        const int* sixBegin = position;
        const int* sixEnd = position + MaterialName;
        if (std::find(sixBegin, sixEnd, -1) != sixEnd)
            continue;
        const int reach = std::max(*std::max_element(sixBegin, sixEnd), position[MaterialName]);
        // A line too short for the furthest column is skipped, which keeps the field lookups below
        // in range.
        if (fields.size() <= reach)
            continue;
        auto field = [&](Column c) { return fields[position[c]]; };
        // The error log keeps the fields as split, quotes included.
        auto value = [&](Column c) { return membercsv::valueOf(field(c)); };
        if (readNumber(value(PartNumber)) == 0)
            continue;

        // Estimates the number of lines from the first data line: 5000 bytes and 50 characters
        // give 100, so the 25th data line shows 25 percent. The divisor is not 0, because an empty
        // line has no fields and was skipped above.
        if (dataLines == 0)
            estimate = numtext::roundHalfEven(double(bytes.size()) / double(line->size()));
        ++dataLines;
        if (showProgress) {
            observer.drawProgress(estimate > 0 ? dataLines / estimate * 100 : 100, progressText);
            observer.letEventsRun();
        }

        // Lines of another grade are passed over without a log entry. Type 0 means that the table
        // gave no known shape for this kind, so no line can be taken.
        if (!SameKey(value(Grade), grade) || sizes.type == 0)
            continue;

        Piece piece;
        bool found = true;
        if (sizes.type == 5) {
            piece.size = QStringLiteral("*");
        } else if (const auto size = findSize(sizes, readNumber(value(Thickness)), readNumber(value(Width)))) {
            piece.size = *size;
        } else {
            found = false;
        }
        // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The value stays a
        // double until the range test has passed, as the cast to 16 bits is only valid then.
        const double count = numtext::roundHalfEven(readNumber(value(Total)));
        const bool countFits = count >= std::numeric_limits<int16_t>::min()
            && count <= std::numeric_limits<int16_t>::max();
        // Holds the list to 32767 pieces, because the count and RowNumber written later are 16
        // bits wide.
        const bool listHasRoom = pieces.size() < size_t(std::numeric_limits<int16_t>::max());
        if (!found || !countFits || !listHasRoom) {
            QStringList six;
            for (int c = PartNumber; c < MaterialName; ++c)
                six << field(Column(c));
            rejected << six.join(QChar(','));
            continue;
        }

        piece.mark = NoSpc(value(PartNumber));
        piece.count = int16_t(count);
        // Type 1 is cut in two dimensions, width and length; the other types are cut to length
        // only.
        if (sizes.type == 1) {
            piece.x = float(readNumber(value(Width)));
            piece.y = float(readNumber(value(Length)));
        } else {
            piece.x = float(readNumber(value(Length)));
        }
        pieces.push_back(piece);
    }

    const QString logPath = appState().WorkFolder + QString::fromLatin1(membercsv::ErrorLogName);
    QString why;
    // The log describes this import alone: it is rewritten when rows were rejected, else one left
    // from an earlier import is deleted. Rejected rows do not make the import fail.
    if (!rejected.isEmpty()) {
        TextLineWriter log;
        log.textLine(QString::fromUtf8(membercsv::ErrorLogHeader));
        for (const QString& row : rejected)
            log.textLine(row);
        log.commit(logPath, &why);
    } else if (QFileInfo::exists(logPath) && ::unlink(QFile::encodeName(logPath).constData()) != 0) {
        why = syserror::describeLast(logPath);
    }
    // Comes before the error message, so that the progress display is closed in both outcomes.
    endProgress();
    if (!why.isEmpty()) {
        reportFileError(observer, why);
        return false;
    }

    // Element 0 is a placeholder, so the size before each push_back is the new record's number:
    // the first piece gets 1.
    std::vector<CutPieceRecord> records(1);
    records.reserve(pieces.size() + 1);
    for (const Piece& p : pieces) {
        CutPieceRecord r;
        r.setMark(p.mark);
        r.setSectionSizeText(p.size);
        r.Shape = 1;
        r.X = p.x;
        r.Y = p.y;
        r.Count = p.count;
        r.RowNumber = int16_t(records.size());
        records.push_back(r);
    }
    // With no accepted row an empty list is written, so the pieces of a former import do not
    // remain.
    int16_t count = int16_t(pieces.size());
    ReadWriteCutList(1, count, records, std::nullopt, &why);
    if (!why.isEmpty()) {
        reportFileError(observer, why);
        return false;
    }
    return true;
}
