#pragma once
// CreateModelsFromCsv: the model screen's "モデル自動作成" (CmndCSV in data-input mode). The
// screen hands in the controls the creation touches; the work itself is CreateModels
// (model_creation.h).
//
// The model screen calls it from its CmndCSV click as
//   CreateModelsFromCsv({this, StatusBar, Command1(0), CmndCSV, cmdPrn, Command2(0), &CreatingModels});
// and, while CreatingModels is -1, answers ESC, メニューへ and its close box with the stop
// question (a confirmed stop sets AbortRequested to -1; the creation ends after its model).

#include <cstdint>

class PictureBox;
class QWidget;

struct ModelScreenControls {
    QWidget* owner = nullptr;        // the screen: owner of the file dialog
    PictureBox* StatusBar = nullptr; // the progress panel
    QWidget* Command1_0 = nullptr;   // disabled during the creation, enabled afterwards
    QWidget* CmndCSV = nullptr;      // likewise
    QWidget* cmdPrn = nullptr;       // afterwards enabled as Command2(0) was before
    QWidget* Command2_0 = nullptr;   // 次へ: its enabled state is kept
    int16_t* CreatingModels = nullptr;  // -1 while the creation runs, 0 afterwards
};

// Asks for the member list ("ＣＳＶファイルを指定してください"); a cancel changes nothing.
// Otherwise sets CreatingModels to -1 and AbortRequested to 0, disables the four buttons, makes
// the models (progress on StatusBar) and restores buttons and flag. Missing controls are passed
// over.
void CreateModelsFromCsv(const ModelScreenControls& screen);
