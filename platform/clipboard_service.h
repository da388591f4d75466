#pragma once
// The clipboard: plain text (grid blocks) and pictures (preview pages). Everything in the
// program goes through here; tests install a MemoryClipboard so they neither depend on nor
// disturb the desktop's clipboard.

#include <QImage>
#include <QString>

namespace clipboard {

class Backend {
public:
    virtual ~Backend() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual QImage image() const = 0;
    virtual void setImage(const QImage& image) = 0;
    virtual void clear() = 0;
};

// A clipboard that lives in memory only.
class MemoryClipboard : public Backend {
public:
    QString text() const override { return m_text; }
    void setText(const QString& text) override { m_text = text; m_image = QImage(); }
    QImage image() const override { return m_image; }
    void setImage(const QImage& image) override { m_image = image; m_text.clear(); }
    void clear() override { m_text.clear(); m_image = QImage(); }
private:
    QString m_text;
    QImage m_image;
};

QString text();                      // "" when the clipboard holds no text
void setText(const QString& text);   // replaces whatever the clipboard held
QImage image();
void setImage(const QImage& image);
void clear();

// Installs a backend (not owned); nullptr restores the desktop clipboard.
void setBackend(Backend* backend);

}  // namespace clipboard
