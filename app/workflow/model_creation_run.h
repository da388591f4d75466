#pragma once
// CreateModelsFromCsv: the model screen's "モデル自動作成" (CmndCSV in data-input mode),
// installed as the screen's model creator at start-up. It asks for the member list and makes
// the models (CreateModels, model_creation.h) inside the screen: its buttons are disabled
// meanwhile, the progress is drawn on its StatusBar, and ESC, メニューへ and its close box ask
// for the stop, which ends the creation after the model being made.

class frmInp1;

// Asks for the member list ("ＣＳＶファイルを指定してください"); a cancel changes nothing.
// Otherwise beginCreation() (CreatingModels -1, AbortRequested 0, buttons disabled), the
// models, and endCreation() (buttons and flag back).
void CreateModelsFromCsv(frmInp1& screen);
