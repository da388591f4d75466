/*
 * Reads the command text in two passes. The first searches the whole text for keywords and
 * switches and settles whether help is wanted; the second, skipped for help, takes the text apart
 * token by token to set positions and minimums. CommandTextOf builds such a text from the
 * program's arguments.
 */
#include "check_request.h"

#include <QString>

#include "cp932.h"
#include "dovalib.h"

namespace kestrin {
namespace {

// Keywords are matched on the decoded text, so the bytes of a double-byte character never
// take part in a match.
QString upperCased(std::string_view bytes)
{
    return cp932::decode(bytes).toUpper();
}

}  // namespace

CheckRequest ReadRequest(std::string_view commandText)
{
    CheckRequest request;
    std::string text = NoSpc(commandText);
    const QString upper = upperCased(text);

    bool any = false;
    for (int i = 0; i < kItemCount; ++i) {
        request.requested[i] = upper.contains(QLatin1String(kKeywords[i]));
        any = any || request.requested[i];
    }
    request.pathFlag = upper.contains(QLatin1String("IEPATH"));
    request.silent = upper.contains(QLatin1String("-S")) || upper.contains(QLatin1String("/S"));
    request.help = text.empty() || upper.contains(QLatin1Char('?')) || !any;
    if (request.help)
        return request;

    int next = 1;
    while (!text.empty()) {
        // The loop relies on LeftVarTerm taking the token off the front of text.
        const std::string token = LeftVarTerm(text, " ");
        text = NoSpc(text);
        const QString tokenUpper = upperCased(token);
        for (int i = 0; i < kItemCount; ++i) {
            if (!tokenUpper.contains(QLatin1String(kKeywords[i])))
                continue;
            // A later mention overwrites the position but keeps an earlier minimum: "/ram*512
            // /osver /ram" leaves OsVersion at 2 and Memory at 3, still with 512.
            request.position[i] = next++;
            // "*" (0x2A) is never the second byte of a double-byte character.
            const size_t star = token.find('*');
            if ((i == IeVersion || i == Memory) && star != std::string::npos)
                request.threshold[i] = Val2(std::string_view(token).substr(star + 1));
        }
    }
    return request;
}

std::string CommandTextOf(int argc, const char* const* argv)
{
    QString text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += QLatin1Char(' ');
        // An argument that contains a blank is split into several tokens later, because no quoting
        // is added.
        text += QString::fromLocal8Bit(argv[i]);
    }
    return cp932::encode(text).bytes;
}

}  // namespace kestrin
