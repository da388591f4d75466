#pragma once
// The settings store that stands in for the Windows registry.
//
// Two trees, each kept in one text file:
//   - the current-user tree in the user's config folder ($XDG_CONFIG_HOME/vokt/registry.txt,
//     mode 0600);
//   - the machine tree in "machine-registry.txt" beside the program. An installed program folder
//     is not writable by an ordinary user, so a write there fails with an error code, as a write
//     to the machine tree of Windows does; so does a write to a tree whose file is read-only.
// A tree holds keys; a key holds named values (text or 32-bit number) and subkeys. Key and value
// names compare without regard to case and keep the spelling they were created with; the empty
// value name is the key's unnamed value. Key paths are texts with "\" between the names (callers
// decode CP932 first, so a second byte 0x5C of a double-byte character never splits a name).
// Names are only ever looked up inside the file: no key text becomes a file path.
//
// Every call reads the file afresh and every change rewrites it through a temporary file and a
// rename, under a lock file beside it, so two programs sharing a tree never lose each other's
// changes. A file that does not parse is read as far as it goes but never rewritten (the write
// returns ErrorBadDb), so a hand-edited file is not thrown away.
//
// File form (UTF-8, LF), close to a registry export:
//   VOKT registry 1
//   [SOFTWARE\App\Section]
//   "Name"="text"            text value; \\ \" \n \r \t and \xHH escape inside the quotes
//   "Count"=dword:0000001a   32-bit number, eight hexadecimal digits
//   @="text"                 the key's unnamed value
// In [key] lines a control character, "%" or "\" in a name is written as %HH. Lines starting
// with ";" are comments. A file that is not valid UTF-8 counts as one that does not parse.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace registry {

// Results are the Windows error codes callers already compare against.
enum Error : int32_t {
    ErrorNone = 0,
    ErrorFileNotFound = 2,      // no such key or value
    ErrorAccessDenied = 5,      // the tree's file cannot be written; a key to delete has subkeys
    ErrorLockViolation = 33,    // another program held the tree's lock too long
    ErrorInvalidParameter = 87, // an empty path where a key is needed, a name over 255 characters
    ErrorBadDb = 1009,          // the tree's file does not parse; it is left as it is
};

enum class Root { CurrentUser, LocalMachine };

struct Value {
    enum class Type { Text, Number };
    Type type = Type::Text;
    QString text;          // for Text
    uint32_t number = 0;   // for Number

    static Value fromText(const QString& t) { return {Type::Text, t, 0}; }
    static Value fromNumber(uint32_t n) { return {Type::Number, {}, n}; }
    bool operator==(const Value&) const = default;
};

class Store {
public:
    Store(QString userFile, QString machineFile);

    // The files of the two trees.
    QString file(Root root) const;

    // The current-user file under the XDG config folder, and the machine file in a folder.
    static QString defaultUserFile();
    static QString machineFileIn(const QString& folder);

    // Reading. A missing key or value gives nothing.
    bool keyExists(Root root, const QString& keyPath) const;
    std::optional<Value> value(Root root, const QString& keyPath, const QString& valueName) const;
    // Names of the subkeys, sorted without regard to case (the order Windows lists them in).
    QStringList subkeys(Root root, const QString& keyPath) const;

    // Creates the key and the keys above it that are missing (nothing when all exist).
    int32_t createKey(Root root, const QString& keyPath);
    // Creates the key when missing and stores the value in it.
    int32_t setValue(Root root, const QString& keyPath, const QString& valueName, const Value& v);
    // ErrorFileNotFound when the key or the value is missing.
    int32_t deleteValue(Root root, const QString& keyPath, const QString& valueName);
    // Deletes one subkey of a key, refusing (ErrorAccessDenied) one that has subkeys of its own.
    int32_t deleteKey(Root root, const QString& parentPath, const QString& subkeyName);

private:
    QString m_userFile;
    QString m_machineFile;
};

// The store the process uses: the user file under the XDG config folder ($XDG_CONFIG_HOME,
// else ~/.config) and the machine file in the program folder ($VOKT_HOME, else the folder of
// the running program). Both are worked out afresh on each call, from the environment, so every
// part of the process (the program and the libraries it loads) uses the same files.
Store processStore();

}  // namespace registry
