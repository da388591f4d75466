// Test entry point: Qt in offscreen mode unless the caller chose a platform, one QApplication
// for the whole binary (fonts, widgets and the clipboard need it), then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#include "fonts.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    fonts::installSubstitutions();
    return RUN_ALL_TESTS();
}
