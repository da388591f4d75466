#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>

#include "section_types_picture.h"

namespace {

// Dark pixels inside a rectangle of the picture.
int inkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// The picture is written beside the test binary (section_types_picture.png) so it can be looked
// at; the test checks its size, its colours and that every part of the table holds a drawing.
TEST(SectionTypesPicture, ExplainsTheFiveTypesInBlackOnWhite)
{
    const QImage picture = sectionpicture::sectionTypesPicture();
    ASSERT_EQ(picture.size(), QSize(365, 553));
    EXPECT_TRUE(picture.save(QCoreApplication::applicationDirPath() + "/section_types_picture.png"));
    EXPECT_EQ(picture, sectionpicture::sectionTypesPicture());

    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 0xff));

    EXPECT_GT(inkIn(picture, QRect(100, 8, 165, 24)), 50);        // the title
    EXPECT_GT(inkIn(picture, QRect(6, 64, 20, 90)), 20);          // 板取り
    EXPECT_GT(inkIn(picture, QRect(6, 160, 20, 380)), 20);        // 棒取り
    for (int row = 0; row < 5; ++row) {
        const int top = 64 + row * 97;
        EXPECT_GT(inkIn(picture, QRect(32, top, 76, 92)), 20) << "type label " << row;
        EXPECT_GT(inkIn(picture, QRect(116, top, 240, 92)), 100) << "drawing " << row;
    }
}

}  // namespace
