/*
 * Passes each clipboard call on to the installed backend, or to the desktop's clipboard when none
 * is installed. The choice is made anew at each call, so a new backend takes effect at once.
 */
#include "clipboard_service.h"

#include <QClipboard>
#include <QGuiApplication>

namespace clipboard {

namespace {

class DesktopClipboard : public Backend {
public:
    QString text() const override { return cb() ? cb()->text() : QString(); }
    void setText(const QString& text) override { if (cb()) cb()->setText(text); }
    QImage image() const override { return cb() ? cb()->image() : QImage(); }
    void setImage(const QImage& image) override { if (cb()) cb()->setImage(image); }
    void clear() override { if (cb()) cb()->clear(); }
private:
    static QClipboard* cb()
    {
        // Without a QGuiApplication there is no clipboard to ask: reads then give empty values and
        // writes do nothing.
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    }
};

Backend*& installed()
{
    static Backend* b = nullptr;
    return b;
}

Backend& current()
{
    static DesktopClipboard desktop;
    return installed() ? *installed() : desktop;
}

}  // namespace

QString text() { return current().text(); }
void setText(const QString& t) { current().setText(t); }
QImage image() { return current().image(); }
void setImage(const QImage& i) { current().setImage(i); }
void clear() { current().clear(); }
// Only the pointer is kept, so the backend must outlive its installation.
void setBackend(Backend* backend) { installed() = backend; }

}  // namespace clipboard
