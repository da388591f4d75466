/*
 * Turns the version macros of the build into numbers and display texts.
 */
#include "program_version.h"

namespace programversion {

int major() { return VOKT_VERSION_MAJOR; }
int minor() { return VOKT_VERSION_MINOR; }
int revision() { return VOKT_VERSION_PATCH; }

QString splashText()
{
    return QStringLiteral("Version %1.%2.%3").arg(major()).arg(minor()).arg(revision());
}

QString aboutText()
{
    // Width 2 with fill "0" turns minor 0 into "00".
    return QStringLiteral("Version %1.%2 [Rev.%3]").arg(major()).arg(minor(), 2, 10, QChar('0')).arg(revision());
}

}  // namespace programversion
