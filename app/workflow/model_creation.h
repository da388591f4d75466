#pragma once
// Models from a CSV member list, without widgets: one ready-to-run model per stock kind of the
// stock-type table, each with its title, cutting conditions listing the standard sizes of its
// material, and the cut list of the members that belong to it. The model screen asks for the
// file, disables its buttons and hands in its progress panel as a CoreObserver (see
// model_creation_run.h); everything else happens here.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CommaTable;
class CoreObserver;

namespace modelcreation {
inline constexpr const char* DialogTitle = "ＣＳＶファイルを指定してください";
inline constexpr const char* DialogFilter = "ＣＳＶﾌｧｲﾙ|*.CSV;*.csv|全てのﾌｧｲﾙ(*.*)|*";
inline constexpr const char* ProgressText = "モデルデータ自動作成中．．．(ＥＳＣキーで中断)";
inline constexpr const char* DoneText = "モデルデータ自動作成中．．．";
inline constexpr const char* PlateTitle = "板取り　材料＝";
inline constexpr const char* BarTitle = "棒取り　材料＝";
inline constexpr const char* ProgramTitle = "ＶＯＫＴ For Windows";
inline constexpr const char* NotStartedText = "作業中のデータを退避できないため、モデルデータの自動作成を行いません。";
inline constexpr const char* FailuresText = "モデルデータの自動作成で、次の処理ができませんでした。";
// A model may list this many stock sizes.
inline constexpr int MaxSizes = 20;

// A model to make: its stock kind (Grade + "[" + MaterialName + "]") and kind (0 plate, 1 bar).
struct ModelKey {
    QString key;
    int16_t kind = 0;
    bool operator==(const ModelKey&) const = default;
};

// The stock kinds of the stock-type table: first the rows of type "①板" (plate models), then
// all others (bar models), each in table order; a key already listed (exact text) is skipped,
// so a key met first on a plate row makes a plate model.
std::vector<ModelKey> modelKeys(const CommaTable& stockTypes);

// The stock sizes of a model, elements 1 ... 20 (element 0 unused, unlisted slots empty): the
// stock-size rows whose material name SameKey-matches the key's, in table order, as
// Material[X*Y] (plates) or Material[X] (bars), the first 20.
std::vector<QString> sizeList(const ModelKey& key, const CommaTable& stockSizes);

// The next free model folder name of the project: the counter is raised by one and
// "MAT<counter>.MDL" formed until no entry of that name exists in projectFolder. Events are let
// run once per try.
QString nextModelFolderName(const QString& projectFolder, int& counter, CoreObserver& observer);
}  // namespace modelcreation

struct ModelCreationResult {
    bool started = false;     // false: the working copy could not be set aside, nothing was made
    QStringList models;       // folder names of the models made, in order
    QStringList failures;     // what went wrong, one line each (also shown once at the end)
};

// Makes the models of the current project from the member list at csvPath (trimmed with NoSpc):
// - the working copy in WorkFolder is first copied aside outside WORK/; when that fails a
//   message says so and nothing starts; at the end WorkFolder is emptied and the copy put back
//   byte for byte (when that fails the copy is kept and the message names its folder);
// - per key of modelKeys: WorkFolder is emptied, TITLEv3.DAT ("板取り　材料＝" or
//   "棒取り　材料＝" + key, no company) and KANRIv3.DAT (the key, its sizeList, no trims or
//   exclusion, "自由" for plates and "固定" for bars, CSV choice 1 with the path, no remnants)
//   are written, ImportMemberCsv reads the list (no progress of its own), and the next free
//   MAT<n>.MDL receives those of TITLEv3.DAT, KANRIv3.DAT, KIRIxITAv3.DAT and ERRLOG.txt that
//   exist; a model whose import failed gets no cut list;
// - the observer draws ProgressText at 0% and at j / count per model, DoneText at 100%, and
//   lets events run between steps; after each model a stop request (AbortRequested -1) ends the
//   loop;
// - failures do not stop the creation (except a WorkFolder that cannot be emptied); they are
//   collected and shown once at the end, titled ProgramTitle.
ModelCreationResult CreateModels(CoreObserver& observer, const QString& csvPath);
