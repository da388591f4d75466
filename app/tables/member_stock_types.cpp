/*
 * Derives a list of distinct stock types from a CSV member list. The file is checked and read
 * whole, then its lines are walked once: headings fix the column positions, and each usable line
 * is compared with the entries kept so far. A line that matches none is given a type from its
 * material name and kept. Progress and messages go through the observer, so nothing here depends
 * on a form.
 */
#include "member_stock_types.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "atomic_file.h"
#include "core_observer.h"
#include "member_import.h"
#include "number_text.h"
#include "stock_matching.h"
#include "stock_type_table.h"
#include "system_error.h"
#include "text_lines.h"
#include "trim_text.h"

namespace memberstock {

namespace {

// The values index both Titles and the position array, so the order here and in Titles must stay
// the same, with ColumnCount last.
enum Column { PartNumber, Grade, Thickness, Width, MaterialName, ColumnCount };
const char* const Titles[ColumnCount] = {"部品番号", "材質", "板厚", "幅", "材料名"};

// Compares the sizes as numbers within a tolerance, so two spellings of one size count as equal.
bool sameSize(const QString& a, const QString& b)
{
    return std::fabs(numtext::readNumber(a) - numtext::readNumber(b)) < membercsv::Tolerance;
}

// Here entry is one already kept and line is the new one, whose material name picks the rule.
// Plates are compared by thickness alone and bars by width alone, since guessType has blanked the
// other size in the kept entry.
bool matches(const Entry& entry, const Entry& line)
{
    const QString& name = line.materialName;
    // Must come before the test for 板, which this name also contains.
    if (name.contains(QStringLiteral("帯板")))
        return entry.grade == line.grade && sameSize(entry.width, line.width);
    if (name.contains(QStringLiteral("板")))
        return entry.grade == line.grade && sameSize(entry.thickness, line.thickness);
    if (name.contains(QStringLiteral("棒")) && !name.contains(QStringLiteral("角棒")))
        return entry.grade == line.grade && sameSize(entry.width, line.width);
    // Square bars (角棒) come here too, as the test above leaves them out: they keep both sizes, so
    // both are compared.
    return SameKey(entry.grade, line.grade) && sameSize(entry.thickness, line.thickness)
        && sameSize(entry.width, line.width);
}

// The type a material name suggests; plates lose their width and bars their thickness.
void guessType(Entry& entry)
{
    const QString& name = entry.materialName;
    // The order of the tests decides: 帯板 also contains 板, and 角棒 also contains 棒, so the longer
    // names are tried first. A name that fits no test becomes a section.
    if (name.contains(QStringLiteral("帯板"))) {
        entry.type = stocktypes::StripType;
    } else if (name.contains(QStringLiteral("板"))) {
        entry.type = stocktypes::PlateType;
        entry.width.clear();
    } else if (name.contains(QStringLiteral("ﾌﾗｯﾄﾊﾞｰ")) || name.contains(QStringLiteral("角棒"))) {
        entry.type = stocktypes::StripType;
    } else if (name.contains(QStringLiteral("ﾊﾟｲﾌﾟ"))) {
        entry.type = stocktypes::PipeType;
    } else if (name.contains(QStringLiteral("棒"))) {
        entry.type = stocktypes::BarType;
        entry.thickness.clear();
    } else {
        entry.type = stocktypes::SectionType;
    }
}

}  // namespace

double estimatedLines(qint64 listBytes, qsizetype lineLength)
{
    if (lineLength <= 0)
        return 1;
    // A list of 10000 bytes with a line length of 50 gives 200; 125 bytes give 2.5, which rounds
    // to the even 2. The floor of 1 keeps the caller's division away from zero.
    return std::max(numtext::roundHalfEven(double(listBytes) / double(lineLength)), 1.0);
}

std::vector<Entry> entriesOf(const QByteArray& list, CoreObserver& observer)
{
    QStringList titles;
    for (const char* t : Titles)
        titles << QString::fromUtf8(t);
    int position[ColumnCount];
    // -1 stands for a heading not found yet, because 0 is a valid position, the first field.
    std::fill(std::begin(position), std::end(position), -1);

    std::vector<Entry> entries;
    int used = 0;
    double estimate = 0;
    TextLineReader reader(list);
    while (const std::optional<QString> line = reader.wholeLine()) {
        const QStringList fields = membercsv::splitFields(*line);
        // Headings are looked for in each line, so they may be spread over several lines, and a
        // later heading line moves the columns. A field need only contain the title; if two fields
        // do, the later one wins.
        for (int i = 0; i < fields.size(); ++i) {
            for (int c = 0; c < ColumnCount; ++c) {
                if (fields[i].contains(titles[c]))
                    position[c] = i;
            }
        }
        if (std::find(std::begin(position), std::end(position), -1) != std::end(position))
            continue;
        // Guards the indexing below: with the rightmost column at position 6, a line needs at
        // least 7 fields.
        if (fields.size() <= *std::max_element(std::begin(position), std::end(position)))
            continue;
        auto value = [&](Column c) { return membercsv::valueOf(fields[position[c]]); };
        // A complete heading line passes both tests above, so this is the one that can keep it out
        // of the entries.
        if (numtext::readNumber(value(PartNumber)) == 0)
            continue;

        if (used == 0)
            estimate = estimatedLines(list.size(), line->size());
        ++used;
        // Without a text: the panel shows the percentage while the lines are read.
        observer.drawProgress(used / estimate * 100, QString());
        observer.letEventsRun();

        Entry entry{value(Grade), value(Thickness), value(Width), value(MaterialName), {}};
        // The first line of a kind is the one kept; later matches are dropped and change nothing
        // in it.
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return matches(e, entry); }))
            continue;
        guessType(entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Either returns at least one entry or shows a message and returns no value, so the caller need
// not report anything.
std::optional<std::vector<Entry>> StockTypesFromMemberList(CoreObserver& observer, const QString& path)
{
    const QString file = NoSpc(path);
    const QFileInfo info(file);
    QByteArray bytes;
    QString reason;
    // Only a regular file is read (a pipe or a device could keep the program waiting); the
    // reasons are the file layer's own words.
    if (file.isEmpty() || !info.exists())
        reason = syserror::describe(ENOENT, file);
    else if (info.isDir())
        reason = syserror::describe(EISDIR, file);
    else if (!info.isFile())
        reason = QStringLiteral("%1 は通常のファイルではありません。").arg(file);
    else
        atomicfile::read(file, bytes, &reason);
    const QString title = QString::fromUtf8(membercsv::ProgramTitle);
    // An empty reason means the file was read. An empty file also passes here and ends in the
    // warning for an empty result.
    if (!reason.isEmpty()) {
        observer.message(UnreadableText + "\r\n" + reason, title, CoreObserver::Icon::Critical);
        return std::nullopt;
    }

    observer.showProgress(true);
    observer.drawProgress(0, ProgressText);
    observer.letEventsRun();
    std::vector<Entry> entries = entriesOf(bytes, observer);
    // The line count was an estimate, so the end is drawn explicitly. Nothing returns between
    // showing and hiding the panel, which keeps the two calls paired.
    observer.drawProgress(100, ProgressText);
    observer.letEventsRun();
    observer.showProgress(false);

    if (entries.empty()) {
        observer.message(NothingReadText, title, CoreObserver::Icon::Warning);
        return std::nullopt;
    }
    return entries;
}

}  // namespace memberstock
