#pragma once
// Stock types from a CSV member list (the stock-type editor's "CSVファイルより初期値作成"),
// apart from the widgets: one stock-type row for every distinct material and section among
// the listed parts, the section type guessed from the material name.
//
// The list (MemberListCsv, CP932, one part a line) is read as the model-creation import reads
// it: fields split by membercsv::splitFields (a trailing "," gives an empty last field) and
// every value read from inside the double quotes it may be written in (membercsv::valueOf), so
// quoted part numbers read like plain ones. Five columns are used, each found by a title its
// heading field contains: 部品番号, 材質, 板厚, 幅, 材料名 (the last field containing a title
// wins, on every line, data lines too). A line is used when all five are found, it reaches
// each of them and its part number reads as a nonzero number (so the title line never is).
//
// Duplicates, by the line's material name (sizes equal within membercsv::Tolerance; an entry's
// cleared size counts 0; grades compared exactly unless said otherwise):
//   contains 帯板                       same grade and width
//   else contains 板                    same grade and thickness
//   else contains 棒 but not 角棒        same grade and width
//   anything else                       SameKey grades, same thickness and width
// A new entry's type: 帯板 ④帯板; 板 ①板 (width cleared); ﾌﾗｯﾄﾊﾞｰ or 角棒 ④帯板; ﾊﾟｲﾌﾟ
// ③パイプ; 棒 ②棒 (thickness cleared); else ⑤型鋼 (case-sensitive containment, first match).

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class CoreObserver;

namespace memberstock {

inline const QString QuestionText = QStringLiteral(
    "ＣＳＶファイルより材料名と断面サイズを抽出します。現在のデータは消去されますが、よろしいですか。");
inline const QString DialogTitle = QStringLiteral("ＣＳＶファイルを指定してください");
// Both letter cases: names on Linux are case-sensitive.
inline const QString DialogFilter = QStringLiteral("ＣＳＶﾌｧｲﾙ|*.CSV;*.csv|全てのﾌｧｲﾙ(*.*)|*.*");
inline const QString ProgressText = QStringLiteral("ＣＳＶファイル読み込み中．．．");
inline const QString UnreadableText = QStringLiteral("ＣＳＶファイルを読み込めませんでした。");
inline const QString NothingReadText = QStringLiteral("ＣＳＶファイルから材料を読み取れませんでした。");

// One stock-type row: grade, thickness (a), width (b) and material name as the list gives
// them, and the type guessed.
struct Entry {
    QString grade;
    QString thickness;
    QString width;
    QString materialName;
    QString type;
    bool operator==(const Entry&) const = default;
};

// The number of lines the progress expects from the first used line: the list's size in bytes
// divided by that line's length in characters, rounded (halves to even), and 1 at least.
double estimatedLines(qint64 listBytes, qsizetype lineLength);

// The entries of a member list, in the order of their first occurrence. The observer's
// progress is drawn per used line as a percentage without a text (used lines / estimated
// lines, the estimate being the list's size in bytes / the first used line's length, at
// least 1) and events are let run after each.
std::vector<Entry> entriesOf(const QByteArray& list, CoreObserver& observer);

// Reads the member list at path (trimmed with NoSpc) with the progress panel shown, drawn at
// 0 and at 100 with ProgressText and in between with the percentage. A file
// that cannot be read (UnreadableText and the reason, critical), or a list from which no
// entry could be taken (NothingReadText), is reported and gives nothing: the caller's rows
// stay.
std::optional<std::vector<Entry>> StockTypesFromMemberList(CoreObserver& observer, const QString& path);

}  // namespace memberstock
