#pragma once
// The annotation font of the slide show: the font dialog that sets the strip's font and text
// colour, and the font the pen writes its notes in.
#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

class CLogFont
{
public:
    // The program's one holder, made at its first use.
    static CLogFont& Instance();

    // Runs the font dialog on the strip and writes the choice back to it.
    void mFont();
    // Makes the held font a copy of `font` and rebuilds the drawing font; nothing clears both.
    void LOGFONT(const std::optional<QFont>& font);
    std::optional<QFont> LOGFONT() const { return held_; }
    // The font the pen draws with, sized in pixels for the screen; the painter's own font when
    // there is none (HasHandle false).
    QFont Handle() const { return handle_; }
    bool HasHandle() const { return hasHandle_; }

    // The dialog's sizes, in points.
    static constexpr int kMinSize = 20, kMaxSize = 72;
    // The character height in pixels for a size in points at that resolution (rounded, halves
    // to even), and the size in points that height stands for.
    static int PixelHeight(double points, double dpi);
    static int SizeFromHeight(int pixels, double dpi);
    // The screen's vertical dots per inch for a window (96 when it has no screen).
    static double ScreenDpi(const QWidget* window);

    struct Choice
    {
        QFont font;
        QColor colour;
    };
    // Qt's font dialog with sizes 20 to 72, underline, strike-out and a colour; nothing when
    // cancelled. Scripted runs take the queued font and colour.
    static std::optional<Choice> ChooseFont(QWidget* owner, const QFont& initial, const QColor& colour);

private:
    CLogFont() = default;
    std::optional<QFont> held_;
    QFont handle_;
    bool hasHandle_ = false;
};
