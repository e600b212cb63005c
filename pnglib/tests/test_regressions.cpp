// Damaged and hostile files kept in the regressions folder: each gives the outcome its name
// states and draws nothing.
#include "pnglib/LoadPNGCore.h"
#include "pnglib/tests/ImageSurface.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(Regressions, KeptFilesFailAsNamedAndDrawNothing)
{
    const QDir dir(QStringLiteral(QLM_REGRESSION_DIR));
    const QStringList files = dir.entryList({"*.png"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << "the regression files are missing";
    const QRegularExpression named(QStringLiteral("^(fail|err([1-9]))-"));
    for (const QString& name : files) {
        const auto m = named.match(name);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(name) << ": the name must say the expected outcome";
        const bool fails = m.captured(1) == QLatin1String("fail");
        const int errorNumber = fails ? 0 : m.captured(2).toInt();
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = f.readAll();
        for (bool setToBG : {true, false}) {
            qlmtest::ImageSurface target(QSize(64, 48)), background(QSize(40, 40));
            const QImage before = target.picture();
            qlm::LoadPNGCore png;
            png.PicBox(&target);
            png.BackgroundPicture(&background);
            png.SetToBkgrnd(setToBG, 3, 2);
            const bool ok = png.OpenPNGfromBytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                 size_t(bytes.size()));
            EXPECT_EQ(ok, !fails) << qPrintable(name);
            EXPECT_EQ(png.ErrorNumber(), errorNumber) << qPrintable(name);
            EXPECT_EQ(target.pictures, 0) << qPrintable(name);
            EXPECT_EQ(target.picture(), before) << qPrintable(name);
        }
    }
}

} // namespace
