// LoadPNG created through the class server, as the programs create it.
#include "platform/com/com.h"
#include "pnglib/LoadPNG.h"
#include "pnglib/tests/ImageSurface.h"
#include "tests/harness/harness.h"
#include "tests/harness/slots.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class LoadPNGServer : public qbtest::ProgramFolderTest
{
};

TEST_F(LoadPNGServer, CreatedByProgIdAndDraws)
{
    // The built library, copied into the program folder as the programs find it there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLM_TBAR_FILE), appPath() + "/QlmTbar.so"));
    QString error;
    ASSERT_EQ(com::RegisterServer(appPath() + "/QlmTbar.so", false, &error), com::S_OK) << qPrintable(error);
    auto png = com::CreateObject<_LoadPNG>(qlm::kLoadPNGProgId, &error);
    ASSERT_TRUE(png) << qPrintable(error);
    qlmtest::ImageSurface box(QSize(120, 130), qRgb(0, 0, 64));
    png->PicBox(&box);
    png->SetToBkgrnd(true, 0, 15);
    png->BackgroundPicture(&box);
    int32_t result = -1;
    EXPECT_EQ(png->OpenPNGfromRes(103, "CUSTOM", &result), com::S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(png->Width(), 110);
    EXPECT_EQ(box.pictures, 1);
    EXPECT_NE(png->OpenPNGfromRes(999, "CUSTOM"), com::S_OK);
    EXPECT_EQ(png->ErrorNumber(), 0);
}

TEST(LoadPNGInterface, MembersInTheirSlotOrder)
{
    using qbtest::VtableSlot;
    // In the dispatch interface these are slots 7 to 30, after IUnknown and IDispatch.
    qbtest::ExpectSlotsInOrder(qbtest::FirstSlotAfterIUnknown(),
                               {
                                   {"OpenPNG", VtableSlot(&_LoadPNG::OpenPNG)},
                                   {"Width", VtableSlot(&_LoadPNG::Width)},
                                   {"Height", VtableSlot(&_LoadPNG::Height)},
                                   {"Bitdepht", VtableSlot(&_LoadPNG::Bitdepht)},
                                   {"ColorType", VtableSlot(&_LoadPNG::ColorType)},
                                   {"Compression", VtableSlot(&_LoadPNG::Compression)},
                                   {"Filter", VtableSlot(&_LoadPNG::Filter)},
                                   {"Interlacing", VtableSlot(&_LoadPNG::Interlacing)},
                                   {"ErrorNumber", VtableSlot(&_LoadPNG::ErrorNumber)},
                                   {"HaveAlpha", VtableSlot(&_LoadPNG::HaveAlpha)},
                                   {"HaveTransparence", VtableSlot(&_LoadPNG::HaveTransparence)},
                                   {"SetTrans", VtableSlot(&_LoadPNG::SetTrans)},
                                   {"SetAlpha", VtableSlot(&_LoadPNG::SetAlpha)},
                                   {"HasBKGDChunk", VtableSlot(&_LoadPNG::HasBKGDChunk)},
                                   {"BkgdColor", VtableSlot(&_LoadPNG::BkgdColor)},
                                   {"Text", VtableSlot(&_LoadPNG::Text)},
                                   {"zText", VtableSlot(&_LoadPNG::zText)},
                                   {"ModiTime", VtableSlot(&_LoadPNG::ModiTime)},
                                   {"gama", VtableSlot(&_LoadPNG::gama)},
                                   {"BackgroundPicture", VtableSlot(&_LoadPNG::BackgroundPicture)},
                                   {"SetOwnBkgndColor", VtableSlot(&_LoadPNG::SetOwnBkgndColor)},
                                   {"PicBox", VtableSlot(&_LoadPNG::PicBox)},
                                   {"SetToBkgrnd", VtableSlot(&_LoadPNG::SetToBkgrnd)},
                                   {"OpenPNGfromRes", VtableSlot(&_LoadPNG::OpenPNGfromRes)},
                               });
}

} // namespace
