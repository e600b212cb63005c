#include "tests/harness/display.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // QB_TEST_DISPLAY=xvfb runs the windows on an X server of the program's own, =openbox under a
    // window manager there as well; otherwise they are drawn off the screen.
    const QByteArray where = qgetenv("QB_TEST_DISPLAY");
    qbtest::OwnDisplay display;
    if (where == "xvfb" || where == "openbox") {
        std::string why;
        if (!display.start(where == "openbox", &why)) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Boxes and dialogs take their answers from the tests there too, never wait for a user.
        qputenv("QB_SCRIPTED", "1");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Every package the word processor writes, here and in the programs the tests start, is
    // checked for XML Word would refuse.
    qputenv("QB_CHECK_WRITTEN_XML", "1");
    int rc;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
