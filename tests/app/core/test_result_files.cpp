/*
 * Checks which file names count as result files and which of those are section files, by running
 * both predicates over one table of names. METDxPRM.OUT is the one accepted name that is no
 * section file.
 */
#include <gtest/gtest.h>

#include <QString>

#include "result_files.h"

namespace {

TEST(ResultFiles, AResultFileIsANameThatTheReadersOpen)
{
    struct Case { const char* name; bool result, section; } const cases[] = {
        {"METDxPRM.OUT", true, false},
        {"METDxN1.OUT", true, true},
        {"METSxN12.OUT", true, true},
        {"METHxN3.OUT", true, true},
        {"METDxN1234567.OUT", true, true},
        // Names that no reader opens.
        {"old-METHxN12.OUT", false, false},
        {"METSxN01.OUT", false, false},
        {"METSxN0.OUT", false, false},
        {"METSxN.OUT", false, false},
        {"METSxN-1.OUT", false, false},
        {"METSxN1.OUT.txt", false, false},
        {"METSxN1a.OUT", false, false},
        {"metsxn1.out", false, false},
        {"METSxN1.out", false, false},
        {"METXxN1.OUT", false, false},
        {"metdxprm.out", false, false},
        {".METSxN1.OUT", false, false},
        {"METDxPRM.OUT.bak", false, false},
    };
    // The whole name must match, case included, and the number after N has no sign and no leading
    // zero: N12 passes, N01 and N0 do not.
    for (const Case& c : cases) {
        EXPECT_EQ(resultfiles::isResultFileName(QString::fromLatin1(c.name)), c.result) << c.name;
        EXPECT_EQ(resultfiles::isSectionFileName(QString::fromLatin1(c.name)), c.section) << c.name;
    }
}

}  // namespace
