// Inputs that once broke the decoder (found by fuzzing): each loads without a fault.
#include "pnglib/LoadPNGCore.h"
#include "pnglib/tests/ImageSurface.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Regressions, FuzzFindingsLoadCleanly)
{
    const QDir dir(QStringLiteral(QLM_REGRESSION_DIR));
    const QStringList files = dir.entryList({"*.png"}, QDir::Files);
    if (files.isEmpty())
        GTEST_SKIP() << "no fuzzing findings kept";
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = f.readAll();
        for (bool setToBG : {true, false}) {
            qlmtest::ImageSurface target(QSize(64, 48)), background(QSize(40, 40));
            qlm::LoadPNGCore png;
            png.PicBox(&target);
            png.BackgroundPicture(&background);
            png.SetToBkgrnd(setToBG, 3, 2);
            png.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            // Whatever the outcome, a drawn picture is complete.
            EXPECT_LE(target.pictures, 1) << qPrintable(name);
        }
    }
}

} // namespace
