// Registry settings over the settings store (platform/registry_store.h).

#include "dovalib.h"

#include "cp932.h"
#include "registry_store.h"

#include <QString>

namespace {

using registry::Root;

constexpr size_t kMaxKeyPathBytes = 1024;

struct KeyPath {
    Root root = Root::CurrentUser;
    QString path;   // decoded, "\" between the names
    bool fits = true;
};

// SOFTWARE[\application without "$"][\section]. Built in bytes first: the length limit counts
// bytes, and a decoded 表 (95 5C) keeps its second byte out of the separators.
KeyPath keyPath(std::string_view application, std::string_view section)
{
    KeyPath k;
    std::string bytes = "SOFTWARE";
    if (!application.empty()) {
        if (application.front() == '$') {
            k.root = Root::LocalMachine;
            application.remove_prefix(1);
        }
        bytes += '\\';
        bytes += application;
    }
    if (!section.empty()) {
        bytes += '\\';
        bytes += section;
    }
    k.fits = bytes.size() < kMaxKeyPathBytes;
    k.path = cp932::decode(bytes);
    return k;
}

QString decoded(std::string_view text)
{
    return cp932::decode(text);
}

// The store reads "\" as the separator; the key to delete is the last name of a path.
void splitLast(const QString& path, QString& parent, QString& name)
{
    QString trimmed = path;
    while (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    const qsizetype at = trimmed.lastIndexOf(QLatin1Char('\\'));
    parent = at < 0 ? QString() : trimmed.left(at);
    name = trimmed.mid(at + 1);
}

// strtoul with base 16 over a text that starts with "0x": the digits after the prefix up to the
// first other byte; held at the largest 32-bit value.
uint32_t hexNumber(std::string_view text)
{
    uint64_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = std::min<uint64_t>(value * 16 + uint64_t(digit), 0xFFFFFFFFull);
    }
    return uint32_t(value);
}

}  // namespace

std::string PrivateGetSetting(std::string_view application, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    const KeyPath k = keyPath(application, section);
    if (!k.fits)
        return std::string(defaultValue);
    const auto v = registry::processStore().value(k.root, k.path, decoded(key));
    if (!v)
        return std::string(defaultValue);
    std::string text;
    if (v->type == registry::Value::Type::Number) {
        text = "&H" + QString::number(v->number, 16).toStdString() + "&";
    } else {
        text = cp932::encode(v->text).bytes;
        // The whole stored text with its NUL must fit the 1024-byte read.
        if (text.size() + 1 > kMaxKeyPathBytes)
            return std::string(defaultValue);
        text = text.substr(0, text.find('\0'));
    }
    return text.empty() ? std::string(defaultValue) : text;
}

int32_t PrivateSaveSetting(std::string_view application, std::string_view section, std::string_view key,
                           std::string_view value)
{
    const KeyPath k = keyPath(application, section);
    if (!k.fits)
        return registry::ErrorInvalidParameter;
    const registry::Value v = value.substr(0, 2) == "0x" ? registry::Value::fromNumber(hexNumber(value))
                                                         : registry::Value::fromText(decoded(value));
    return registry::processStore().setValue(k.root, k.path, decoded(key), v);
}

int32_t PrivateDeleteSetting(std::string_view application, std::string_view section, std::string_view key)
{
    // "$" alone with nothing below it would name SOFTWARE itself, which is never deleted.
    if (application.empty() || (application == "$" && section.empty()) || (section.empty() && !key.empty()))
        return registry::ErrorInvalidParameter;
    registry::Store store = registry::processStore();

    if (!section.empty()) {
        const KeyPath k = keyPath(application, section);
        if (!k.fits)
            return registry::ErrorInvalidParameter;
        if (!key.empty()) {
            // The value of the section key.
            if (!store.keyExists(k.root, k.path))
                return registry::ErrorFileNotFound;
            const int32_t r = store.deleteValue(k.root, k.path, decoded(key));
            return r == registry::ErrorFileNotFound ? registry::ErrorNone : r;
        }
        // The section key, under the application key; one with subkeys is kept.
        const KeyPath app = keyPath(application, {});
        if (!store.keyExists(app.root, app.path))
            return registry::ErrorFileNotFound;
        if (!store.keyExists(k.root, k.path) || !store.subkeys(k.root, k.path).isEmpty())
            return registry::ErrorNone;
        QString parent, name;
        splitLast(k.path, parent, name);
        return store.deleteKey(k.root, parent, name);
    }

    // The application alone: every section that has no subkeys, then the application key.
    const KeyPath app = keyPath(application, {});
    if (!app.fits)
        return registry::ErrorInvalidParameter;
    if (!store.keyExists(app.root, app.path))
        return registry::ErrorFileNotFound;
    for (const QString& sectionName : store.subkeys(app.root, app.path)) {
        const QString sectionPath = app.path + QLatin1Char('\\') + sectionName;
        if (!store.subkeys(app.root, sectionPath).isEmpty())
            continue;   // kept, as the single-key deletion refuses it
        const int32_t r = store.deleteKey(app.root, app.path, sectionName);
        if (r != registry::ErrorNone && r != registry::ErrorFileNotFound)
            return r;
    }
    if (!store.subkeys(app.root, app.path).isEmpty())
        return registry::ErrorNone;   // the application key stays for what is left under it
    QString parent, name;
    splitLast(app.path, parent, name);
    const int32_t r = store.deleteKey(app.root, parent, name);
    return r == registry::ErrorFileNotFound ? registry::ErrorNone : r;
}
