#pragma once
// The line forms of every text file of the system. CP932, each line ended by CR LF.
//
// Writers use four forms:
//   text line         the text, then CR LF
//   quoted line       '"', the text, '"', then CR LF (a quote inside is not doubled)
//   number line       sign position ("-" or blank), digits, one blank, then CR LF (0 -> " 0 ")
//   number pair line  each number as in a number line without CR LF; the first padded with
//                     blanks to 14 characters (the next multiple of 14 when longer)
// A text written as one line has CR and LF replaced by blanks, so it cannot shift the lines
// that follow it.
//
// Readers use three readings: the whole line, a text item (trimmed, one pair of enclosing
// quotes removed) and a number item (the first number of the line; an empty line gives 0).
// Readers accept CR LF, LF alone and a lone CR as line ends and a last line without one;
// a final CR LF makes no extra empty line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A text CP932 cannot hold (see cp932::canEncode) is never written as "?": the writer notes
// it, and commit() then fails with a reason that names the item (the line's meaning as the
// user knows it, "タイトル名") and the characters, and writes nothing.
class TextLineWriter {
public:
    void textLine(const QString& text, const QString& item = {});
    void quotedLine(const QString& text, const QString& item = {});
    void numberLine(int32_t value);      // a 16-bit (or 32-bit) integer
    void numberLine(float value);        // a single
    void numberPairLine(float first, float second);
    void numberPairLine(int32_t first, int32_t second);

    const QByteArray& bytes() const { return m_bytes; }
    // The characters CP932 could not hold, in order; empty when all fitted.
    const QString& unencodable() const { return m_unencodable; }
    // Why the lines cannot be written to path (the first item that CP932 cannot hold and its
    // characters); "" when they can.
    QString unencodableReason(const QString& path) const;

    // Replaces the file through a temporary file and a rename; false (old file kept, error says
    // why) when a text cannot be held or the file cannot be written.
    bool commit(const QString& path, QString* error = nullptr) const;

private:
    void append(const QString& text, const QString& item = {});
    QByteArray m_bytes;
    QString m_unencodable;
    QString m_firstItem;      // the item of the first text that could not be held
    QString m_firstText;      // its characters that could not be held
};

// The number-line text of a value without the CR LF: " 5 ", "-1 ", " .5 ".
QString numberItemText(int32_t value);
QString numberItemText(float value);

class TextLineReader {
public:
    TextLineReader() = default;
    explicit TextLineReader(const QByteArray& bytes);

    // Reads the file; false (error says why) when it does not exist or cannot be read (the
    // reader is then empty).
    bool load(const QString& path, QString* error = nullptr);

    bool atEnd() const { return m_next >= m_lines.size(); }
    int lineCount() const { return int(m_lines.size()); }

    // Each reading takes the next line; std::nullopt when the file has no more lines.
    std::optional<QString> wholeLine();
    std::optional<QString> textItem();
    std::optional<double> numberItem();
    // The two numbers of a number pair line, separated by blanks or a comma; a missing
    // second number reads as 0.
    std::optional<std::pair<double, double>> numberPair();

    // The readings applied to a line text, for callers that hold the line already.
    static QString textItemOf(const QString& line);
    static double numberItemOf(const QString& line);
    static std::pair<double, double> numberPairOf(const QString& line);

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};
