#pragma once
// The selection of a document window.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>

namespace word {

class Find;
class Bookmarks;

class Selection
{
public:
    Selection() = default;
    explicit Selection(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    int Start() const;
    int End() const;
    void Start(int v);
    void End(int v);
    QString Text() const;
    bool Text(const QString& v);
    // wdWithInTable gives True or False; other types give wdUndefined.
    int Information(int Type) const;

    // Movement. Each gives the number of units moved (negative backwards for Move); moving
    // stops at the ends of the story. In extend mode every move extends.
    int MoveRight(int Unit = wdCharacter, int Count = 1, int Extend = wdMove);
    int MoveLeft(int Unit = wdCharacter, int Count = 1, int Extend = wdMove);
    int MoveDown(int Unit = wdLine, int Count = 1, int Extend = wdMove);
    int MoveUp(int Unit = wdLine, int Count = 1, int Extend = wdMove);
    int Move(int Unit = wdCharacter, int Count = 1);
    int MoveEnd(int Unit = wdCharacter, int Count = 1);
    int MoveStart(int Unit = wdCharacter, int Count = 1);
    int HomeKey(int Unit = wdLine, int Extend = wdMove);
    int EndKey(int Unit = wdLine, int Extend = wdMove);
    // Moves to the end (start) of the unit that holds the selection's end (start), or extends
    // to it; gives the number of characters moved.
    int EndOf(int Unit = wdWord, int Extend = wdMove);
    int StartOf(int Unit = wdWord, int Extend = wdMove);
    // The Count-th unit after the selection; a null range when there is none.
    word::Range Next(int Unit = wdCharacter, int Count = 1) const;
    word::Range Previous(int Unit = wdCharacter, int Count = 1) const;
    // Turns extend mode on; called again it selects the word, the sentence, the paragraph and
    // the story around the selection in turn.
    bool Extend();
    bool ExtendMode() const;
    void ExtendMode(bool v);
    bool SetRange(int Start, int End);
    bool Collapse(int Direction = wdCollapseStart);
    bool WholeStory();
    bool Select() { return !IsNull(); }

    // Editing. Typing and pasting replace the selection unless Options.ReplaceSelection is off,
    // when they go in before it and leave it selected.
    bool TypeText(const QString& text);
    bool TypeParagraph();
    bool InsertAfter(const QString& text);
    bool InsertBefore(const QString& text);
    bool InsertParagraphAfter();
    bool InsertParagraphBefore();
    // Adds an empty column right of the one that holds the selection's start. The insertion
    // point goes to that column's first row, so that a move by one cell reaches the new
    // column's top cell: a table filled column by column gets its columns in order.
    bool InsertColumnsRight();
    // Inserts the whole body of the file at the selection and leaves the insertion point after
    // it, at the start of a paragraph.
    bool InsertFile(const QString& FileName, const QString& Range = {}, bool ConfirmConversions = false,
                    bool Link = false, bool Attachment = false);
    // Deletes the selection, or Count units from the insertion point (backwards when negative);
    // gives the number of units deleted.
    int Delete(int Unit = wdCharacter, int Count = 1);
    bool Cut();
    bool Copy();
    bool CopyAsPicture();
    bool Paste();

    word::Range Range() const;
    word::Font Font() const;
    word::ParagraphFormat ParagraphFormat() const;
    word::Paragraphs Paragraphs() const;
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
    word::Find Find() const;
    word::Bookmarks Bookmarks() const;
    word::Document Document() const;
    std::shared_ptr<word::Application> Application() const;
    std::weak_ptr<DocImpl> doc() const { return d_; }

private:
    std::weak_ptr<DocImpl> d_;
};

} // namespace word
