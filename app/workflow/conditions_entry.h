#pragma once
// The cutting-conditions form (frmInp2) without its widgets: what its lists offer, what its
// controls hold, the check of the entries (ValidateConditions) and the saving of
// KANRIv3.DAT and the project's CSVInf.txt. The form copies its controls into a
// ConditionsEntry and back, and shows what ValidateConditions reports.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "cutting_conditions_file.h"

class CommaTable;

namespace conditionsform {
inline constexpr const char* Caption = "【作業管理データ】";
inline constexpr const char* ProgramTitle = "ＶＯＫＴ For Windows";
// Messages of the check, in the order of the checks.
inline constexpr const char* NoCuttingKindText = "板取種類が未入力です";
inline constexpr const char* NoStockKindText = "定板種類が未入力です";
inline constexpr const char* NoStockSizeText = "定板指定が未入力です";
inline constexpr const char* BadCsvPathText = "ﾌｧｲﾙ名またはドライブ名が不正です。";
inline constexpr const char* NoCsvFileText = "ＣＳＶファイルが存在しません";
// Questions of the two buttons (title ProgramTitle, Yes/No). "全画面" is kept as the program
// has always shown it.
inline constexpr const char* LeaveUnsavedQuestion = "データに不具合がありますが、保存せずに全画面にもどりますか？";
inline constexpr const char* ReplaceListQuestion =
    "既存の切り板データが存在します。既存のデータは消去して、ＣＳＶファイルを読み込んでよいですか？";
inline constexpr const char* NoRemnantsNote = "※残材の登録がありませんので、使用できません。";
inline constexpr const char* WindowFrameKind = "棒取り（窓枠指定）";
// A number box shows its value right-aligned in this many characters.
inline constexpr int NumberWidth = 10;

// Entries of Combo1(0): "板取り" for a plate model (ModelKind 0), else "棒取り" and
// "棒取り（窓枠指定）".
QStringList cuttingKinds(int16_t modelKind);

// Entries of Combo1(1): Grade + "[" + MaterialName + "]" of every stock-type row of the
// model's kind (plate models the rows of type exactly "①板", bar models all others), each key
// once, in the order of first appearance.
QStringList stockKinds(int16_t modelKind, const CommaTable& stockTypes);

// Entries of List1 for a stock kind: every stock-size row whose material name SameKey-matches
// the kind's (the key between its first "[" and its last character), as
// MaterialName + "[" + X + "*" + Y + "]" (plate) or MaterialName + "[" + X + "]" (bar), the
// fields as stored.
QStringList stockSizeEntries(const QString& stockKind, int16_t modelKind, const CommaTable& stockSizes);

// True when a remnant row's grade SameKey-matches the stock kind's grade (its text before the
// first "[").
bool hasRemnants(const QString& stockKind, const CommaTable& remnants);

// Which entries the stored sizes select: each entry from the top takes the first stored text
// (elements 1 ... end) equal to it, and a stored text selects one entry at most.
std::vector<bool> storedSizeSelection(const QStringList& entries, const std::vector<QString>& storedSizes);

// Captions of Label3(0) ... Label3(3): the plate texts for ModelKind 0, the bar texts otherwise.
std::array<QString, 4> trimLabels(int16_t modelKind);

// The text a number box shows for a value ("5", "2.5", "0.5", "0") and that text right-aligned:
// blanks trimmed, ten blanks put before it and the last NumberWidth characters kept.
QString numberText(float value);
QString alignedNumber(const QString& text);
// The value of a number box: the number its text starts with (blanks skipped), 0 when none.
float numberValue(const QString& text);
// Characters a number box lets through as typed: digits, "." and Backspace.
bool numberBoxAccepts(QChar c);
}  // namespace conditionsform

// The controls of the form as plain values.
struct ConditionsEntry {
    std::array<QString, 6> headerTexts;  // Text1(0) ... Text1(5)
    int cuttingKind = 0;                 // selected index of Combo1(0), -1 for none
    QString stockKind;                   // selected entry of Combo1(1), "" for none
    QStringList sizeEntries;             // List1 from the top
    std::vector<bool> sizeSelected;      // its selection, one flag per entry
    QString stockTrimText;               // Text2(0)
    QString pieceMarginText;             // Text2(1)
    QString direction;                   // selected entry of Combo2
    QString exclusionXText;              // Text2(2)
    QString exclusionYText;              // Text2(3)
    bool remnantsAvailable = false;      // Frame5 enabled: the stock kind has remnants
    bool useRemnants = false;            // Option2(1) "使用する" selected
    QString remnantTrimText;             // Text2(4)
    bool csvRead = false;                // Option1(1) "読み込む" selected
    QString csvPathText;                 // Text3 as typed

    bool operator==(const ConditionsEntry&) const = default;
};

// The controls that a failed check gives the focus to.
enum class ConditionsControl { HeaderItem, CuttingKind, StockKind, StockSizes, CsvPath };

struct ConditionsProblem {
    QString text;
    QString title;  // the form's caption
    ConditionsControl control;
    int headerItem = 0;   // Text1(headerItem) for HeaderItem
};

// The first-activation values of the form: KANRIv3.DAT of WorkFolder (a missing file gives
// cleared values), then, with CsvModelOption 1, the project's CSVInf.txt when present, and
// 読み込まない whenever the model already has its cut list (KIRIxWAKv3.DAT for a window-frame
// model, else KIRIxITAv3.DAT). A stored cutting kind outside the list selects entry 0, a stored
// stock kind or direction not in the lists selects nothing (plates keep "自由"; bars always
// show "固定"); sizes as storedSizeSelection; 使用する only when the stock kind has remnants.
ConditionsEntry LoadConditionsEntry(int16_t modelKind, const QStringList& stockKinds, const CommaTable& stockSizes,
                                    const CommaTable& remnants);

// True when Frame7 (the CSV choice) shows: CsvModelOption 1 and not a window-frame model.
// While it is hidden the stored choice is kept in the files but neither checked nor acted on.
bool csvFrameShown(const ConditionsEntry& entry);

// The check of the entries; the first failure in this order is reported, with the caption as
// the message's title: a header item CP932 cannot hold (named by headerNames, the captions of
// Label1(0) ... Label1(5), when given); no cutting kind; unless remnants are to be used
// (RemnantOption 1 and 使用する), no stock kind and then no size selected; with the CSV frame
// shown, a path CP932 cannot hold; with 読み込む besides, a path that is empty after NoSpc or no
// valid file name, then one that names no regular file (the trimmed path is taken literally, no
// patterns). std::nullopt when the entries are complete.
std::optional<ConditionsProblem> ValidateConditions(const ConditionsEntry& entry, const QString& caption,
                                                    const QStringList& headerNames = {});

// The conditions record a save writes: the selected sizes from the top (20 at most), the
// numbers of the boxes, and the CSV choice and trimmed path only when that path names a file
// (else 0 and ""), or as held while the CSV frame is hidden; remnant use and trim only with
// RemnantOption 1.
CuttingConditions conditionsToSave(const ConditionsEntry& entry);

// Saves: the project's CSVInf.txt, then KANRIv3.DAT of WorkFolder. False (error says why) when a
// file could not be written; the form then reports it and stays.
bool SaveConditions(const ConditionsEntry& entry, QString* error = nullptr);

// True when 次画面 reads the member CSV list: the CSV frame shows and 読み込む is selected.
bool csvReadRequested(const ConditionsEntry& entry);
// True when the model's cut list exists already (the question comes first then).
bool cutListExists(int16_t modelKind, const ConditionsEntry& entry);
