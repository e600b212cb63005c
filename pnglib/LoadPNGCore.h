#pragma once
// State and members of the image object, without the class-server wrapping.
#include "pnglib/Bytes.h"
#include "pnglib/Decode.h"

#include <QString>

namespace forms {
class DrawSurface;
}

namespace qlm {

class LoadPNGCore
{
public:
    // The loaders return false when the image could not be decoded (an error result); the
    // failures the interface numbers (1, 3, 4) return true and show in ErrorNumber.
    bool OpenPNG(const QString& fileName);
    bool OpenPNGfromRes(int id, const QString& resType);
    bool OpenPNGfromBytes(const uint8_t* data, size_t size);

    int32_t Width() const { return header_.Width; }
    int32_t Height() const { return header_.Height; }
    int32_t Bitdepht() const { return header_.Bitdepht; }
    int32_t ColorType() const { return header_.ColorType; }
    int32_t Compression() const { return header_.Compression; }
    int32_t Filter() const { return header_.Filter; }
    int32_t Interlacing() const { return header_.Interlacing; }
    int32_t ErrorNumber() const { return errorNumber_; }
    bool HaveAlpha() const { return haveAlpha_; }
    bool HaveTransparence() const { return haveTransparence_; }
    void SetTrans(bool v) { setTrans_ = v; }
    void SetAlpha(bool v) { setAlpha_ = v; }
    bool HasBKGDChunk() const { return hasBKGD_; }
    int32_t BkgdColor() const { return bkgdColor_; }
    QString Text() const { return text_; }
    QString zText() const { return zText_; }
    QString ModiTime() const { return modiTime_; }
    double gama() const { return gamma_ / 100000.0; }
    void BackgroundPicture(forms::DrawSurface* s) { background_ = s; }
    void SetOwnBkgndColor(bool ownBkgndOn, int32_t backColor)
    {
        ownBkgndOn_ = ownBkgndOn;
        backColor_ = backColor;
    }
    void PicBox(forms::DrawSurface* s) { picBox_ = s; }
    void SetToBkgrnd(bool setToBG, int32_t x, int32_t y)
    {
        setToBG_ = setToBG;
        x_ = x;
        y_ = y;
    }

    // Why the last load failed with an error result (empty after a success).
    const char* lastError() const { return why_; }
    // The pixels of the last decode before blending, and the bitmap that was drawn.
    const DecodeOutput& decoded() const { return decoded_; }
    const Dib& drawn() const { return blended_ ? blend_ : decoded_.dib; }
    int paletteCount() const { return paletteCount_; }

private:
    bool fail(const char* why)
    {
        why_ = why;
        return false;
    }
    void startLoad();
    bool walk(const uint8_t* data, size_t size);
    bool decodeAndDraw();
    void parseBKGD(const uint8_t* d, size_t n);
    bool readZTXt(const uint8_t* d, size_t n);
    bool readTIME(const uint8_t* d, size_t n);

    ImageHeader header_;
    Bytes idat_, plte_, trns_, bkgd_;
    bool haveTransparence_ = false, hasBKGD_ = false, haveAlpha_ = false;
    int32_t bkgdColor_ = 0, gamma_ = 0, errorNumber_ = 0;
    QString text_, zText_, modiTime_;
    int paletteCount_ = 0;

    bool setTrans_ = true, setAlpha_ = true, ownBkgndOn_ = false, setToBG_ = false;
    int32_t backColor_ = 0, x_ = 0, y_ = 0;
    forms::DrawSurface* picBox_ = nullptr;
    forms::DrawSurface* background_ = nullptr;

    const char* why_ = nullptr;
    DecodeOutput decoded_;
    Dib blend_;
    bool blended_ = false;
};

// Byte strings of the file as text, in the system's ANSI code page (936).
QString FromAnsi(const uint8_t* data, size_t size);

} // namespace qlm
