/*
 * Keeps trees of keys and values in text files and holds none of them in memory between calls.
 * Each reading method loads the whole file into a Key tree, walks the path and hands back copies.
 * Each change goes through modify(), which locks, loads, runs a callback on the tree and writes
 * back only when the callback reports a change and the text parsed without loss. The writing and
 * reading halves of the format, serialize() with parse(), escapeKeyName() with unescapeKeyName()
 * and quoted() with readQuoted(), must change together, or a written file would no longer load.
 */
#include "registry_store.h"

#include "atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <vector>

namespace registry {

namespace {

// Counted in UTF-16 units; exactly 255 passes. parse() and the creating calls share this limit, so
// a name accepted for writing is not taken for damage at the next load.
constexpr int kMaxKeyNameLength = 255;
constexpr char kHeader[] = "VOKT registry 1";

// Makes names that differ only in case the same map key: after "App" exists, "APP" finds it and
// the first spelling stays. It also gives the order in which keys are listed and written.
struct NameLess {
    bool operator()(const QString& a, const QString& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

struct Key {
    // Values keep the order they were created in; subkeys are sorted without regard to case.
    std::vector<std::pair<QString, Value>> values;
    // Held by pointer because a Key contains further Keys; a Key* taken from here stays good while
    // siblings are added.
    std::map<QString, std::unique_ptr<Key>, NameLess> subkeys;

    // The pointer leads into the vector, so it must not be used after a value is added or erased.
    // Null when no value has the name.
    Value* findValue(const QString& name)
    {
        for (auto& [n, v] : values)
            if (QString::compare(n, name, Qt::CaseInsensitive) == 0)
                return &v;
        return nullptr;
    }
    Key* findSubkey(const QString& name) const
    {
        auto it = subkeys.find(name);
        return it == subkeys.end() ? nullptr : it->second.get();
    }
    // The case-insensitive lookup comes first, so a name given in another case returns the
    // existing key.
    Key* subkeyOrNew(const QString& name)
    {
        auto it = subkeys.find(name);
        if (it == subkeys.end())
            it = subkeys.emplace(name, std::make_unique<Key>()).first;
        return it->second.get();
    }
};

// Empty names between separators are passed over ("A\\B\" is "A\B").
QStringList splitPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// ---- text form ----

// Two hexadecimal digits at pos, nothing else accepted.
bool hexPair(const QString& text, qsizetype pos, uint& value)
{
    auto isHex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
               || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    // The digits are checked one by one because toUInt alone would also take a sign or a space, as
    // in "+5". On failure value is left untouched.
    if (pos < 0 || pos + 1 >= text.size() || !isHex(text[pos]) || !isHex(text[pos + 1]))
        return false;
    value = text.mid(pos, 2).toUInt(nullptr, 16);
    return true;
}

// "\" is escaped too: it separates the names of a key path, and a name holding one (a file
// may spell it %5C) must come back as that one name.
QString escapeKeyName(const QString& name)
{
    QString out;
    for (QChar c : name) {
        // In the pattern "%%1" the first percent sign is literal and "%1" takes the two digits, so
        // "%" becomes "%25" and a tab "%09". "%" itself has to be escaped, or a name such as "%41"
        // would come back as "A".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('%') || c == QLatin1Char('\\'))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// False when a "%" is not followed by two hexadecimal digits; name then holds only the part before
// it.
bool unescapeKeyName(const QString& text, QString& name)
{
    name.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%')) {
            name += text[i];
            continue;
        }
        uint code = 0;
        if (!hexPair(text, i + 1, code))
            return false;
        name += QChar(char16_t(code));
        // Skips the two digits; the loop's own step passes the "%". For "%5C" at 0, i becomes 2
        // and then 3.
        i += 2;
    }
    return true;
}

// Line breaks have to be escaped because parse() splits the file into lines before it looks at
// quotes.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Reads a quoted text starting at pos (at the opening quote); pos ends after the closing quote.
bool readQuoted(const QString& line, qsizetype& pos, QString& text)
{
    // False for a missing opening or closing quote, a lone backslash at the end or an unknown
    // escape; text may then be half filled and callers drop it.
    text.clear();
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case '\\': text += QLatin1Char('\\'); break;
        case '"': text += QLatin1Char('"'); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'x': {
            uint code = 0;
            if (!hexPair(line, pos + 1, code))
                return false;
            text += QChar(char16_t(code));
            // pos stands on the "x"; this moves it to the second digit and the loop steps past it.
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// Writes a key before its subkeys, depth first. path is already escaped, and each level adds only
// its own escaped name. A key without values still gets its [key] line, which is what keeps it in
// existence after a reload.
void writeKey(const Key& key, const QString& path, QString& out)
{
    // The root has an empty path and no line of its own; its values would not be written, so
    // setValue() refuses an empty path.
    if (!path.isEmpty()) {
        out += QLatin1Char('[') + path + QStringLiteral("]\n");
        for (const auto& [name, v] : key.values) {
            out += name.isEmpty() ? QStringLiteral("@") : quoted(name);
            out += QLatin1Char('=');
            // Padded to eight digits because parseValueLine() accepts no other length: 26 is
            // written as 0000001a.
            if (v.type == Value::Type::Number)
                out += QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
            else
                out += quoted(v.text);
            out += QLatin1Char('\n');
        }
    }
    for (const auto& [name, sub] : key.subkeys) {
        const QString escaped = escapeKeyName(name);
        writeKey(*sub, path.isEmpty() ? escaped : path + QLatin1Char('\\') + escaped, out);
    }
}

QByteArray serialize(const Key& root)
{
    QString out = QString::fromLatin1(kHeader) + QLatin1Char('\n');
    writeKey(root, {}, out);
    return out.toUtf8();
}

// Parses one value line ("name"=... or @=...) into the key; false when it does not parse.
bool parseValueLine(const QString& line, Key& key)
{
    qsizetype pos = 0;
    QString name;
    if (line.startsWith(QLatin1Char('@')))
        pos = 1;
    else if (!readQuoted(line, pos, name))
        return false;
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return false;
    ++pos;
    Value v;
    // A text value that happens to begin with "dword:" is not mistaken for a number, since texts
    // start with a quote.
    if (line.mid(pos, 6) == QLatin1String("dword:")) {
        const QString digits = line.mid(pos + 6);
        uint hi = 0, midHi = 0, midLo = 0, lo = 0;
        if (digits.size() != 8 || !hexPair(digits, 0, hi) || !hexPair(digits, 2, midHi)
            || !hexPair(digits, 4, midLo) || !hexPair(digits, 6, lo))
            return false;
        // Puts the four bytes together, highest first: 00000102 gives 1 << 8 | 2, which is 258.
        v = Value::fromNumber(hi << 24 | midHi << 16 | midLo << 8 | lo);
    } else {
        QString text;
        // Anything after the closing quote, even a space, makes the line fail.
        if (!readQuoted(line, pos, text) || pos != line.size())
            return false;
        v = Value::fromText(text);
    }
    // When a name occurs twice in a key, the later value wins but keeps the place and spelling of
    // the first.
    if (Value* existing = key.findValue(name))
        *existing = v;
    else
        key.values.emplace_back(name, v);
    return true;
}

// Builds the tree from the file's text. Lines that do not parse are passed over; the result
// says whether there were any. A file that is not UTF-8 (one edited by hand in another code
// page) is damaged too: it is read as far as it goes, but rewriting it would turn its
// characters into replacement characters.
bool parse(const QByteArray& bytes, Key& root)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    bool clean = !utf8.hasError();
    Key* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The header counts only as the first line and may be absent. The empty piece after the
        // final line feed is passed over here too.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || (i == 0 && line == QLatin1String(kHeader)))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &root;
            // The path is split before its names are unescaped, so a %5C inside a name cannot act
            // as a separator.
            for (const QString& part : splitPath(line.mid(1, line.size() - 2))) {
                QString name;
                if (!unescapeKeyName(part, name) || name.size() > kMaxKeyNameLength) {
                    clean = false;
                    // With no current key, the value lines that follow a bad [key] line are
                    // dropped rather than put into the key before it.
                    current = nullptr;
                    break;
                }
                current = current->subkeyOrNew(name);
            }
            if (current == &root) {  // "[]" names no key
                clean = false;
                current = nullptr;
            }
            continue;
        }
        if (!current || !parseValueLine(line, *current))
            clean = false;
    }
    return clean;
}

// clean is false when some of the text was not understood; modify() then refuses to replace the
// file.
struct LoadedTree {
    Key root;
    bool clean = true;
};

// When the read fails the tree is empty and clean, so the first change can start a new file.
LoadedTree load(const QString& file)
{
    LoadedTree t;
    QByteArray bytes;
    if (atomicfile::read(file, bytes))
        t.clean = parse(bytes, t.root);
    return t;
}

// An empty path gives the root itself. Creates nothing and returns null at the first missing name.
Key* findKey(Key& root, const QString& path)
{
    Key* k = &root;
    for (const QString& name : splitPath(path)) {
        k = k->findSubkey(name);
        if (!k)
            return nullptr;
    }
    return k;
}

// An empty list passes; callers that need a key check for that themselves.
bool namesValid(const QStringList& names)
{
    for (const QString& n : names)
        if (n.size() > kMaxKeyNameLength)
            return false;
    return true;
}

// Runs a change on a tree: lock, load, change, write back when the change asks for it.
// The change returns an error code and sets dirty when it altered the tree.
template <typename Change>
int32_t modify(const QString& file, bool userTree, Change change)
{
    const QFileInfo info(file);
    // Only the user tree's folder is made here. The machine tree expects its folder to exist
    // already.
    if (userTree && !info.dir().exists()) {
        // The user's own settings folder: created private.
        if (!QDir().mkpath(info.absolutePath()))
            return ErrorAccessDenied;
        ::chmod(QFile::encodeName(info.absolutePath()).constData(), 0700);
    }

    const QByteArray path = QFile::encodeName(file);
    // A read-only tree stays as it is, though its folder would let a new file be renamed in.
    if (info.exists() && ::access(path.constData(), W_OK) != 0)
        return ErrorAccessDenied;

    // The lock is taken before the load and held until return, so the tree being changed includes
    // what the previous holder wrote. Waits up to five seconds.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return lock.error() == QLockFile::LockFailedError ? ErrorLockViolation : ErrorAccessDenied;

    LoadedTree tree = load(file);
    bool dirty = false;
    const int32_t result = change(tree.root, dirty);
    // This comes before the check for damage, so a call that changes nothing, such as creating a
    // key that exists, keeps its own result even on a damaged file.
    if (result != ErrorNone || !dirty)
        return result;
    if (!tree.clean)
        return ErrorBadDb;

    // O_EXCL makes the open fail instead of touching a file that has appeared in the meantime;
    // that failure is ignored, as the write below decides the result.
    if (userTree && !info.exists()) {
        // Create the file private before its contents arrive; the rename keeps the mode.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    if (!atomicfile::write(file, serialize(tree.root)))
        return ErrorAccessDenied;
    // Also narrows a user file that existed before with a wider mode.
    if (userTree)
        ::chmod(path.constData(), 0600);
    return ErrorNone;
}

// Tries VOKT_HOME, then Qt's program folder, which needs an application object. Without one, the
// link to the running program is resolved and its last part cut off: "/opt/app/prog" gives
// "/opt/app".
QString defaultMachineFolder()
{
    const QByteArray home = qgetenv("VOKT_HOME");
    if (!home.isEmpty())
        return QFile::decodeName(home);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

}  // namespace

Store::Store(QString userFile, QString machineFile)
    : m_userFile(std::move(userFile)), m_machineFile(std::move(machineFile))
{
}

QString Store::file(Root root) const
{
    return root == Root::CurrentUser ? m_userFile : m_machineFile;
}

QString Store::defaultUserFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/vokt/registry.txt");
}

QString Store::machineFileIn(const QString& folder)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + QStringLiteral("machine-registry.txt");
}

// An empty path names the root, so the answer is then true even when there is no file.
bool Store::keyExists(Root root, const QString& keyPath) const
{
    LoadedTree t = load(file(root));
    return findKey(t.root, keyPath) != nullptr;
}

// Returns a copy, as the loaded tree ends with the call. A missing key and a missing value look
// the same to the caller.
std::optional<Value> Store::value(Root root, const QString& keyPath, const QString& valueName) const
{
    LoadedTree t = load(file(root));
    Key* k = findKey(t.root, keyPath);
    if (!k)
        return std::nullopt;
    if (Value* v = k->findValue(valueName))
        return *v;
    return std::nullopt;
}

// Gives the direct subkeys only; an empty path lists the top-level keys, and a missing key gives
// an empty list.
QStringList Store::subkeys(Root root, const QString& keyPath) const
{
    LoadedTree t = load(file(root));
    QStringList names;
    if (Key* k = findKey(t.root, keyPath))
        for (const auto& [name, sub] : k->subkeys)
            names << name;
    return names;
}

int32_t Store::createKey(Root root, const QString& keyPath)
{
    const QStringList names = splitPath(keyPath);
    if (names.isEmpty() || !namesValid(names))
        return ErrorInvalidParameter;
    return modify(file(root), root == Root::CurrentUser, [&](Key& tree, bool& dirty) {
        Key* k = &tree;
        for (const QString& name : names) {
            Key* next = k->findSubkey(name);
            // Looked up separately from the creation so that dirty is set only for a key that is
            // new; when all exist the file is not rewritten.
            if (!next) {
                next = k->subkeyOrNew(name);
                dirty = true;
            }
            k = next;
        }
        return int32_t(ErrorNone);
    });
}

int32_t Store::setValue(Root root, const QString& keyPath, const QString& valueName, const Value& v)
{
    const QStringList names = splitPath(keyPath);
    if (names.isEmpty() || !namesValid(names))
        return ErrorInvalidParameter;
    return modify(file(root), root == Root::CurrentUser, [&](Key& tree, bool& dirty) {
        Key* k = &tree;
        for (const QString& name : names)
            k = k->subkeyOrNew(name);
        if (Value* existing = k->findValue(valueName))
            *existing = v;
        else
            k->values.emplace_back(valueName, v);
        // Set even when the stored value is equal to the old one, so each successful call rewrites
        // the file.
        dirty = true;
        return int32_t(ErrorNone);
    });
}

int32_t Store::deleteValue(Root root, const QString& keyPath, const QString& valueName)
{
    return modify(file(root), root == Root::CurrentUser, [&](Key& tree, bool& dirty) {
        Key* k = findKey(tree, keyPath);
        if (!k)
            return int32_t(ErrorFileNotFound);
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (QString::compare(it->first, valueName, Qt::CaseInsensitive) == 0) {
                k->values.erase(it);
                dirty = true;
                // Returns at once, because erase has made the iterator invalid.
                return int32_t(ErrorNone);
            }
        }
        return int32_t(ErrorFileNotFound);
    });
}

// The parent path may be empty, which deletes a top-level key. The subkey must be a single name:
// it is looked up whole, not split as a path.
int32_t Store::deleteKey(Root root, const QString& parentPath, const QString& subkeyName)
{
    if (subkeyName.isEmpty() || subkeyName.contains(QLatin1Char('\\')))
        return ErrorInvalidParameter;
    return modify(file(root), root == Root::CurrentUser, [&](Key& tree, bool& dirty) {
        Key* parent = findKey(tree, parentPath);
        if (!parent)
            return int32_t(ErrorFileNotFound);
        auto it = parent->subkeys.find(subkeyName);
        if (it == parent->subkeys.end())
            return int32_t(ErrorFileNotFound);
        // Only subkeys block the deletion; the key's values go with it. A whole branch therefore
        // has to be deleted from its deepest keys upwards.
        if (!it->second->subkeys.empty())
            return int32_t(ErrorAccessDenied);
        parent->subkeys.erase(it);
        dirty = true;
        return int32_t(ErrorNone);
    });
}

Store processStore()
{
    return Store(Store::defaultUserFile(), Store::machineFileIn(defaultMachineFolder()));
}

}  // namespace registry
