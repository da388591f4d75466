#pragma once
// Helpers the screens share: captions, the progress bar, the manual, and opening a form by
// name.

#include <QString>

#include "form.h"

class PictureBox;
class QLineEdit;
class QWidget;

// Rewrites the form's caption with the current project and model (see ModelCaptionText).
void SetModelCaption(QWidget* form);

// The single place where the table editors' and lists' captions could be adjusted; returns the
// caption unchanged.
QString AdjustCaption(const QString& caption);

// Draws a percentage bar with its text on a picture box: the bar in the foreground colour, the
// part of the text under it inverted. percent is clamped to 0..100 and rounded (49.5 -> 50);
// a call that would draw the percentage drawn last is skipped, except for exactly 0. A text
// given replaces the "45%" text.
void DrawProgress(PictureBox& picture, double percent, const QString& text = QString());

// Opens マニュアル.pdf of the program folder with the desktop's viewer; says so in a message
// box when the manual is missing or no viewer could open it.
void ShowManual();

// Shows the form registered under the name. Every screen is registered at start-up; should a
// name have no form, nothing opens: a message box says so, naming the screen by its caption,
// and the result is false, so the opener stays.
bool openForm(const QString& name, forms::ShowMode mode = forms::ShowMode::Modeless);

// The caption of the screen that forms of this name show, as the user knows it ("結果確認"
// for frmAna3); "" for a name that is no screen of the program.
QString screenCaption(const QString& name);

// The check of a text box whose text goes into a file when it is committed or saved: when CP932
// cannot hold a character of it (storabletext), says so naming what the box holds
// ("タイトル名") and the characters, puts the focus into the box and returns true.
bool refuseUnheldText(QLineEdit* box, const QString& what, const QString& title);

// Writes VOKT.INI (ReadWriteIni, write). When that fails a box names the file and says why,
// and the result is false; the program goes on with the places the user chose (ReadWriteIni
// keeps them for its later reads).
bool writeSettingsIni();

// One user action that may write VOKT.INI more than once, also through a form it opens (the
// model list writes the model chosen, the screen that opened it then its own): while the
// outermost one lasts, only the first failed write is shown.
class SettingsIniAction {
public:
    SettingsIniAction();
    ~SettingsIniAction();
    SettingsIniAction(const SettingsIniAction&) = delete;
    SettingsIniAction& operator=(const SettingsIniAction&) = delete;
};
