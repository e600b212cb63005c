#pragma once
// The image class of QlmTbar. Programs include only this header and create the object with
//     auto png = com::CreateObject<_LoadPNG>("QLMtboobar.LoadPNG");
// then set PicBox, call SetToBkgrnd, set BackgroundPicture and call OpenPNGfromRes.
#include "platform/com/com.h"

#include <QString>
#include <cstdint>

namespace forms {
class DrawSurface;
}

// Members in the interface's slot order. The two loaders return S_OK with *result = 0, or a
// failed HRESULT when the image could not be decoded; numbered failures show in ErrorNumber.
// The object keeps plain pointers to the two surfaces: they must outlive their use by the object.
struct _LoadPNG : com::IUnknown
{
    static constexpr const char IID[] = "{FF35B1B5-CB51-49AE-80A2-1AD1D13F0062}";

    virtual com::HRESULT OpenPNG(const QString& FileName, int32_t* result = nullptr) = 0;
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
    virtual int32_t Bitdepht() = 0;
    virtual int32_t ColorType() = 0;
    virtual int32_t Compression() = 0;
    virtual int32_t Filter() = 0;
    virtual int32_t Interlacing() = 0;
    virtual int32_t ErrorNumber() = 0;
    virtual bool HaveAlpha() = 0;
    virtual bool HaveTransparence() = 0;
    virtual void SetTrans(bool value) = 0;
    virtual void SetAlpha(bool value) = 0;
    virtual bool HasBKGDChunk() = 0;
    virtual int32_t BkgdColor() = 0;
    virtual QString Text() = 0;
    virtual QString zText() = 0;
    virtual QString ModiTime() = 0;
    virtual double gama() = 0;
    virtual void BackgroundPicture(forms::DrawSurface* value) = 0;
    virtual void SetOwnBkgndColor(bool OwnBkgndOn, int32_t BackColor = 0) = 0;
    virtual void PicBox(forms::DrawSurface* value) = 0;
    virtual void SetToBkgrnd(bool SetToBG, int32_t X = 0, int32_t y = 0) = 0;
    virtual com::HRESULT OpenPNGfromRes(int16_t ID, const QString& ResTyp, int32_t* result = nullptr) = 0;
};

namespace qlm {
// Identities of the class, for the registry.
inline constexpr const char kLoadPNGProgId[] = "QLMtboobar.LoadPNG";
inline constexpr const char kLoadPNGClsid[] = "{8042F094-4970-4316-8B8A-71908BD5315E}";
} // namespace qlm
