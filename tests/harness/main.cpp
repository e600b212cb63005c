#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every package the word processor writes, here and in the programs the tests start, is
    // checked for XML Word would refuse.
    qputenv("QB_CHECK_WRITTEN_XML", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
