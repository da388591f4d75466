/*
 * Cuts the project part off a form caption and appends the current one from the application state.
 */
#include "model_caption.h"

#include "app_state.h"

namespace {
// The name without its four-character suffix (".ITA", ".MDL").
QString withoutSuffix(const QString& name) { return name.left(qMax(0, int(name.size()) - 4)); }
}  // namespace

QString ModelCaptionText(const QString& caption)
{
    const ApplicationState& s = appState();
    QString text = caption;
    // Both endings added below begin with this blank and "<<", so a caption made here is
    // recognised and cut on the next call.
    const qsizetype cut = text.indexOf(QStringLiteral(" <<"));
    if (cut >= 0)
        text.truncate(cut);
    if (s.ProjectName.isEmpty() || s.ProjectName == QStringLiteral("$"))
        return text + QStringLiteral(" << 新規モデル >> ");
    text += QStringLiteral(" <<") + withoutSuffix(s.ProjectName);
    if (!s.ModelName.isEmpty())
        text += QStringLiteral("[") + withoutSuffix(s.ModelName) + QStringLiteral("]");
    return text + QStringLiteral(">> ");
}
