/*
 * Checks two ways of writing a date and two ways of reading a file's time, against fixed dates and
 * real files in a temporary folder. The project text leaves fields unpadded and turns a missing
 * date into zeros, while the value text pads and drops a time of midnight. Of the readers, one
 * keeps the exact second and takes folders, the other rounds down to even seconds and refuses
 * them; both give nullopt for a missing path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "list_dates.h"
#include "test_support.h"
#include "time_fixture.h"

namespace {

TEST(ListDates, ProjectDateTextHasNoLeadingZerosAndASlashAfterTheDay)
{
    struct Case { std::optional<QDateTime> when; const char* text; };
    const Case cases[] = {
        {QDateTime(QDate(2007, 3, 5), QTime(9, 4, 0)), "2007/3/5/ 9:4:0"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 7)), "2024/12/31/ 23:59:7"},
        {std::nullopt, "0/0/0/ 0:0:0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listdates::projectDateText(c.when), c.text);
}

TEST(ListDates, DateValueTextShowsMidnightAsTheDateAlone)
{
    EXPECT_EQ(listdates::dateValueText(QDateTime(QDate(2007, 3, 5), QTime(9, 4, 0))), "2007/03/05 9:04:00");
    EXPECT_EQ(listdates::dateValueText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 7))), "2024/12/31 23:59:07");
    EXPECT_EQ(listdates::dateValueText(QDateTime(QDate(2007, 3, 5), QTime(0, 0, 0))), "2007/03/05");
}

TEST(ListDates, TimesComeFromTheFileSystem)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::writeFile(dir.file("F.DAT"), "x"));
    // The odd second tells the two readers apart: 59:07 comes back as 7 from one and as 6 from the
    // other.
    const QDateTime odd(QDate(2024, 12, 31), QTime(23, 59, 7));
    ASSERT_TRUE(timefixture::setModified(dir.file("F.DAT"), odd));
    // The folder's time is set last, since making F.DAT inside it changes that time.
    ASSERT_TRUE(timefixture::setModified(dir.path(), odd));

    EXPECT_EQ(listdates::modifiedTime(dir.file("F.DAT")), odd);
    EXPECT_EQ(listdates::modifiedTime(dir.path()), odd);   // folders too
    EXPECT_EQ(listdates::modifiedTime(dir.file("missing")), std::nullopt);

    // The file-date routine keeps even seconds and gives nothing for a folder.
    EXPECT_EQ(listdates::fileDateTimeW(dir.file("F.DAT")), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 6)));
    EXPECT_EQ(listdates::fileDateTimeW(dir.path()), std::nullopt);
    EXPECT_EQ(listdates::fileDateTimeW(dir.file("missing")), std::nullopt);
}

}  // namespace
