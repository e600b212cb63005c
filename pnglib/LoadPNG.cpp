// The class LoadPNG of the class server QlmTbar.
#include "pnglib/LoadPNG.h"

#include "platform/com/server.h"
#include "pnglib/LoadPNGCore.h"

namespace {

class LoadPNG final : public com::Object<_LoadPNG>
{
public:
    LoadPNG() { ++com::ServerLocks(); }

    com::HRESULT OpenPNG(const QString& FileName, int32_t* result) override
    {
        if (result)
            *result = 0;
        return core_.OpenPNG(FileName) ? com::S_OK : com::E_FAIL;
    }
    int32_t Width() override { return core_.Width(); }
    int32_t Height() override { return core_.Height(); }
    int32_t Bitdepht() override { return core_.Bitdepht(); }
    int32_t ColorType() override { return core_.ColorType(); }
    int32_t Compression() override { return core_.Compression(); }
    int32_t Filter() override { return core_.Filter(); }
    int32_t Interlacing() override { return core_.Interlacing(); }
    int32_t ErrorNumber() override { return core_.ErrorNumber(); }
    bool HaveAlpha() override { return core_.HaveAlpha(); }
    bool HaveTransparence() override { return core_.HaveTransparence(); }
    void SetTrans(bool value) override { core_.SetTrans(value); }
    void SetAlpha(bool value) override { core_.SetAlpha(value); }
    bool HasBKGDChunk() override { return core_.HasBKGDChunk(); }
    int32_t BkgdColor() override { return core_.BkgdColor(); }
    QString Text() override { return core_.Text(); }
    QString zText() override { return core_.zText(); }
    QString ModiTime() override { return core_.ModiTime(); }
    double gama() override { return core_.gama(); }
    void BackgroundPicture(forms::DrawSurface* value) override { core_.BackgroundPicture(value); }
    void SetOwnBkgndColor(bool OwnBkgndOn, int32_t BackColor) override
    {
        core_.SetOwnBkgndColor(OwnBkgndOn, BackColor);
    }
    void PicBox(forms::DrawSurface* value) override { core_.PicBox(value); }
    void SetToBkgrnd(bool SetToBG, int32_t X, int32_t y) override { core_.SetToBkgrnd(SetToBG, X, y); }
    com::HRESULT OpenPNGfromRes(int16_t ID, const QString& ResTyp, int32_t* result) override
    {
        if (result)
            *result = 0;
        return core_.OpenPNGfromRes(ID, ResTyp) ? com::S_OK : com::E_FAIL;
    }

protected:
    ~LoadPNG() override { --com::ServerLocks(); }

private:
    qlm::LoadPNGCore core_;
};

const com::ClassInfo kInfo{qlm::kLoadPNGProgId, qlm::kLoadPNGClsid, _LoadPNG::IID};

} // namespace

COM_DEFINE_SERVER(kInfo, LoadPNG, _LoadPNG)
