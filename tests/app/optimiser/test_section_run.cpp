// What the section passes share: the fit test of a piece against a section's stock and the
// sizes in tenths of a millimetre.
#include "app_state.h"
#include "section_run.h"

#include <gtest/gtest.h>

namespace {

TEST(SectionRun, CheckPieceFitsStock)
{
    // The 1000 by 500 entry has no sheets, so a piece of 900 by 450 fits a listed size but nothing
    // that can be cut, and the result is -1.
    CuttingSection s;
    s.addEntry({.X = 1000, .Y = 500, .Count = 0, .Label = "E"});
    s.addEntry({.X = 600, .Y = 400, .Count = 2, .Label = "E"});
    struct Case {
        const char* name;
        int16_t modelKind;
        float X, Y;
        QString direction;
        float exX, exY;
        int16_t result;
    };
    // The calls pass a trim of 10, so 590 by 390 uses up 600 by 400 exactly and still fits.
    const Case cases[] = {
        {"within exclusion", 0, 30, 20, "固定", 30, 20, 1},
        {"within exclusion only turned, free", 0, 20, 30, "自由", 30, 20, 1},
        {"turned exclusion does not count when fixed", 0, 20, 30, "固定", 30, 20, 0},
        {"fits the entry with sheets, trimmed exactly", 0, 590, 390, "固定", 0, 0, 0},
        {"fits only the entry without sheets", 0, 900, 450, "自由", 0, 0, -1},
        {"fits turned when free", 0, 390, 590, "自由", 0, 0, 0},
        {"not turned when fixed", 0, 390, 590, "固定", 0, 0, -1},
        {"bars compare lengths only", 1, 590, 0, "固定", 0, 0, 0},
        {"bars within exclusion by length", 1, 30, 900, "固定", 30, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind is not an argument of the check but shared state, so it has to be set before
        // each call.
        appState().ModelKind = c.modelKind;
        // 99 is none of the expected results, so a call that leaves result unwritten fails.
        int16_t result = 99;
        CheckPieceFitsStock(result, s, c.X, c.Y, 10, 0, c.direction, c.exX, c.exY);
        EXPECT_EQ(result, c.result);
    }
    CuttingSection empty;
    empty.addEntry({.X = 1000, .Y = 1000, .Count = 0, .Label = "E"});
    int16_t result = 99;
    // The last case in the table leaves the kind at 1, the bar setting.
    appState().ModelKind = 0;
    CheckPieceFitsStock(result, empty, 100, 100, 0, 0, "自由", 0, 0);
    EXPECT_EQ(result, 2);
}

TEST(SectionRun, SizesInTenths)
{
    // The float product of 0.35f and 10 rounds to 3.5 and then to the even 4, where a double
    // product would stay just below 3.5 and give 3.
    struct Case {
        float mm;
        int32_t tenths;
    };
    // Single-precision products, halves to even.
    for (const Case& c : {Case{123.45f, 1234}, Case{0.25f, 2}, Case{0.35f, 4}, Case{1219, 12190}})
        EXPECT_EQ(tenthsOf(c.mm), c.tenths) << c.mm;
    EXPECT_EQ(withMargin(1000, 0.25f), 1002);
    EXPECT_EQ(withMargin(1000, 0.35f), 1004);
}

}  // namespace
