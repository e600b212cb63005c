#pragma once
// The selection of a document window.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>

namespace word {

class Selection
{
public:
    Selection() = default;
    explicit Selection(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    int Start() const;
    int End() const;
    QString Text() const;
    bool Text(const QString& v);
    bool TypeText(const QString& text);
    bool TypeParagraph();
    bool SetRange(int Start, int End);
    bool Collapse(int Direction = wdCollapseStart);
    bool WholeStory();
    int MoveRight(int Unit = wdCharacter, int Count = 1, int Extend = wdMove);
    int MoveLeft(int Unit = wdCharacter, int Count = 1, int Extend = wdMove);
    int HomeKey(int Unit = wdLine, int Extend = wdMove);
    int EndKey(int Unit = wdLine, int Extend = wdMove);
    bool Delete();
    word::Range Range() const;
    word::Font Font() const;
    word::ParagraphFormat ParagraphFormat() const;
    word::Fields Fields() const;
    word::Tables Tables() const; // tables.h
    // wdSelectionInlineShape (7) or wdSelectionShape (8) for one object, else 1 or 2 (shapes.h).
    int Type() const;
    word::InlineShapes InlineShapes() const; // shapes.h
    word::ShapeRange ShapeRange() const;     // shapes.h
    word::PageSetup PageSetup() const;       // pagesetup.h
    // The header or footer the view's SeekView moved into (pagesetup.h).
    word::HeaderFooter HeaderFooter() const;
    word::Cells Cells() const;
    word::Rows Rows() const;
    word::Document Document() const;

private:
    std::weak_ptr<DocImpl> d_;
};

} // namespace word
