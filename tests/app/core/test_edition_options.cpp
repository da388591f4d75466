/*
 * Checks that option text sets four switches in the global application state and that lines which
 * are absent or cannot be used leave the defaults 1, 1, 0, 0. Each test resets that state before
 * and after, since it outlives the test.
 */
#include <gtest/gtest.h>

#include "app_state.h"
#include "edition_options.h"
#include "test_support.h"

namespace {

TEST(EditionOptions, FileSetsTheSwitchesAndMissingLinesKeepTheDefaults)
{
    struct Case { const char* text; int csv, remnant, marlo, obx; };
    // Names match in either case and blanks around "=" are allowed, while lines starting with ";"
    // or "#" are skipped. A name without "=" leaves its switch alone.
    const Case cases[] = {
        {"", 1, 1, 0, 0},
        {"; comment\r\nMarloOption=1\r\n", 1, 1, 1, 0},
        {"obxoption = 1\nREMNANTOPTION=0\n# CsvModelOption=0\n", 1, 0, 0, 1},
        {"CsvModelOption=0\r\nRemnantOption\r\nMarloOption=x\r\n", 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        resetApplicationState();
        editionoptions::apply(c.text);
        const ApplicationState& s = appState();
        EXPECT_EQ(s.CsvModelOption, c.csv) << c.text;
        EXPECT_EQ(s.RemnantOption, c.remnant) << c.text;
        EXPECT_EQ(s.MarloOption, c.marlo) << c.text;
        EXPECT_EQ(s.ObxOption, c.obx) << c.text;
    }
    resetApplicationState();
}

TEST(EditionOptions, ShippedFileIsTheDefaultEdition)
{
    resetApplicationState();
    // Moved off its default, so the 1 expected below has to come from the shipped file.
    appState().CsvModelOption = 0;
    editionoptions::apply(testsupport::readFile(QStringLiteral(VOKT_SOURCE_DIR "/app/OPTIONS.INI")));
    const ApplicationState& s = appState();
    EXPECT_EQ(s.CsvModelOption, 1);
    EXPECT_EQ(s.RemnantOption, 1);
    EXPECT_EQ(s.MarloOption, 0);
    EXPECT_EQ(s.ObxOption, 0);
    resetApplicationState();
}

}  // namespace
