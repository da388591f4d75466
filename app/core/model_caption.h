#pragma once
// The current project and model in a form caption: "板取りデータ入力 <<工事A[M1]>> ".

#include <QString>

// The caption with everything from the first " <<" on replaced by the current project and
// model of the application state: " << 新規モデル >> " when there is no project (or it is "$"),
// else " <<" + project without ".ITA" + ("[" + model without ".MDL" + "]" when there is a model)
// + ">> ". Applying it again gives the same caption.
QString ModelCaptionText(const QString& caption);
