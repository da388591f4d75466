/*
 * Reads the edition switches from a small text file. load() hands the bytes to apply(), which
 * writes straight into appState(); resetApplicationState() undoes that, so load() has to follow a
 * reset.
 */
#include "edition_options.h"

#include <QFile>
#include <QList>

#include "app_state.h"
#include "number_text.h"

namespace editionoptions {

void apply(const QByteArray& text)
{
    ApplicationState& s = appState();
    struct Switch { const char* name; int16_t* value; };
    const Switch switches[] = {
        {"CsvModelOption", &s.CsvModelOption},
        {"RemnantOption", &s.RemnantOption},
        {"MarloOption", &s.MarloOption},
        {"ObxOption", &s.ObxOption},
    };
    // A carriage return left by the split goes with trimmed(); of two lines with the same name the
    // later wins.
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        // Split at the first "=": "remnantoption = 0" gives the name "remnantoption" and the value
        // text " 0".
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        for (const Switch& sw : switches)
            if (name.compare(QLatin1String(sw.name), Qt::CaseInsensitive) == 0)
                *sw.value = numtext::toInt16(numtext::readNumber(line.mid(eq + 1)));
    }
}

void load()
{
    QFile f(appfolders::programFolder() + FileName);
    if (f.open(QIODevice::ReadOnly))
        apply(f.readAll());
}

}  // namespace editionoptions
