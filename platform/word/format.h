#pragma once
// Character and paragraph formatting of a range.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>

namespace word {

class Font
{
public:
    Font() = default;
    explicit Font(std::shared_ptr<RangeData> r) : r_(std::move(r)) {}
    QString Name() const;
    void Name(const QString& v);
    QString NameFarEast() const;
    void NameFarEast(const QString& v);
    QString NameAscii() const;
    void NameAscii(const QString& v);
    double Size() const; // wdUndefined when mixed
    void Size(double v);
    // The size of complex-script text: as the file gave it, else the size.
    double SizeBi() const;
    int Bold() const; // True, False or wdUndefined
    void Bold(int v);
    int Italic() const;
    void Italic(int v);
    int Underline() const;
    void Underline(int v);
    int Hidden() const;
    void Hidden(int v);
    int Superscript() const;
    void Superscript(int v);
    int Subscript() const;
    void Subscript(int v);
    int Color() const; // BGR as Word gives it
    void Color(int v);
    int Position() const;
    void Position(int v);

private:
    std::shared_ptr<RangeData> r_;
};

class ParagraphFormat
{
public:
    ParagraphFormat() = default;
    explicit ParagraphFormat(std::shared_ptr<RangeData> r) : r_(std::move(r)) {}
    int Alignment() const;
    void Alignment(int v);
    double LeftIndent() const;
    void LeftIndent(double v);
    double RightIndent() const;
    void RightIndent(double v);
    double FirstLineIndent() const;
    void FirstLineIndent(double v);
    // Indents in characters override the ones in points; a negative first-line indent hangs.
    double CharacterUnitFirstLineIndent() const;
    void CharacterUnitFirstLineIndent(double v);
    double CharacterUnitLeftIndent() const;
    void CharacterUnitLeftIndent(double v);
    double CharacterUnitRightIndent() const;
    void CharacterUnitRightIndent(double v);
    double LineUnitBefore() const;
    void LineUnitBefore(double v);
    double LineUnitAfter() const;
    void LineUnitAfter(double v);
    // True, False, or wdUndefined when the paragraphs differ.
    int AutoAdjustRightIndent() const;
    void AutoAdjustRightIndent(int v);
    int DisableLineHeightGrid() const;
    void DisableLineHeightGrid(int v);
    int FarEastLineBreakControl() const;
    void FarEastLineBreakControl(int v);
    bool SpaceBeforeAuto() const;
    void SpaceBeforeAuto(bool v);
    bool SpaceAfterAuto() const;
    void SpaceAfterAuto(bool v);
    double SpaceBefore() const;
    void SpaceBefore(double v);
    double SpaceAfter() const;
    void SpaceAfter(double v);
    int LineSpacingRule() const;
    void LineSpacingRule(int v);
    double LineSpacing() const;
    void LineSpacing(double v);

private:
    std::shared_ptr<RangeData> r_;
};

} // namespace word
