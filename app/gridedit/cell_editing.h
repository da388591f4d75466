#pragma once
// The in-place cell editing of the grid editors (the three cut lists and the three tables),
// apart from the widgets: what each column offers and which typed keys a column admits.
// GridEditorForm runs the editing on these values.
//
// Key classes: each typed character has one class letter,
//   "0" the digits 0-9, "-" the minus sign, "." the decimal point, "e" the letters E and e,
//   "a" anything else (letters, blanks, double-byte characters).
// A column admits the characters whose class letter occurs in its KeyClasses text; Backspace
// and Enter are never filtered. Control characters (U+0000-U+001F and DEL) have no class: no
// column admits them, so ESC and the like never become cell text.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "edit_commands.h"

namespace celledit {

// The editor floated over a column's cells.
enum class CellEditor { None, TextBox, ComboBox };

// Every member has a default, so a column table names only what it sets
// ({.editor = CellEditor::TextBox, .keyClasses = QStringLiteral("0")}).
struct ColumnSpec {
    CellEditor editor = CellEditor::None;
    QString keyClasses = {};       // class letters the column admits ("a-e.0", ".0", "0")
    QStringList choices = {};      // combo columns: the list offered
};

// What one grid editor edits: its columns (index = grid column; 0 is the row-number column),
// how many data rows its list holds, how its combo box gets its choices and how the Edit menu
// sorts them (the cut lists).
struct GridEditConfig {
    std::vector<ColumnSpec> columns;
    int capacity = 0;   // data rows of the grid as the form sets it up (below the header row)
    // True: the combo box is refilled with the column's choices whenever it is placed on a
    // combo column (a form with several list columns). False: the form fills it once.
    bool refillChoices = false;
    // True: keys typed into the combo box are filtered and Enter moves on there as on the
    // grid (the cut lists). False: the combo box takes any text and Enter does nothing there.
    bool comboKeys = true;
    // The Edit menu's sort entry and its order; None: no sort entry (the table editors).
    editcmd::SortRule sortRule = editcmd::SortRule::None;

    const ColumnSpec& column(int col) const;
};

// Whether a character is a control character: U+0000-U+001F or DEL.
bool isControlCharacter(char32_t ch);

// The class letter of a character; 0 for a control character.
char keyClassOf(char32_t ch);

enum class KeyVerdict { Drop, Pass, Enter };
// What a column with these key classes does with a typed character: Backspace passes, Enter
// is Enter, another control character is dropped, any other character passes when its class
// letter is admitted.
KeyVerdict filterKey(const QString& keyClasses, char32_t ch);

// The choice a key typed on a combo cell selects: the numeric value n of the character picks
// choice n (index n - 1) when 1 <= n <= count; otherwise -1 (none: 0, a digit beyond the list,
// Backspace).
int choiceForKey(char32_t ch, int count);

// Whether a text can be stored in a list or table file as it stands: CP932 holds each of its
// characters (any other would turn into "?") and none is a control character (which would be
// stored as it is, shown as a box and, a CR or LF, break the file's lines).
bool canStore(const QString& text);

// The text an editor commits into a cell: without the characters canStore refuses.
QString storableText(const QString& editorText);

// Whether a commit changes the cell: the texts differ once both are trimmed (NoSpc), compared
// exactly (case matters).
bool commitChanges(const QString& cellText, const QString& editorText);

// A number read from a cell for a single-precision field: the lenient reading, saturated to
// infinity beyond the single range (so a comparison still treats it as huge, never as 0).
float singleOf(const QString& text);

// Whether a number read from a cell can be stored in a single-precision field.
bool fitsSingle(double value);

using CellReader = std::function<QString(int row, int col)>;

// The first failure a list check finds: the cell to make current and its message.
struct CellFailure {
    int row = 0;
    int col = 0;
    QString message;
    bool operator==(const CellFailure&) const = default;
};

}  // namespace celledit
