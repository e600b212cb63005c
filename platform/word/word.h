#pragma once
// Word's object model over our own document model. Objects are cheap handles; a handle to a
// closed document or a deleted field reports failure instead of crashing.
#include "platform/word/model.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

// Word's constants, with Word's values.
enum WdUnits {
    wdCharacter = 1,
    wdWord = 2,
    wdSentence = 3,
    wdParagraph = 4,
    wdLine = 5,
    wdStory = 6,
    wdCell = 12
};
enum WdMovementType { wdMove = 0, wdExtend = 1 };
enum WdCollapseDirection { wdCollapseEnd = 0, wdCollapseStart = 1 };
enum WdSaveOptions { wdDoNotSaveChanges = 0, wdSaveChanges = -1, wdPromptToSaveChanges = -2 };
enum WdWindowState { wdWindowStateNormal = 0, wdWindowStateMaximize = 1, wdWindowStateMinimize = 2 };
enum WdParagraphAlignment {
    wdAlignParagraphLeft = 0,
    wdAlignParagraphCenter = 1,
    wdAlignParagraphRight = 2,
    wdAlignParagraphJustify = 3,
    wdAlignParagraphDistribute = 4
};
enum WdUnderline { wdUnderlineNone = 0, wdUnderlineSingle = 1, wdUnderlineDouble = 3 };
enum WdLineSpacing {
    wdLineSpaceSingle = 0,
    wdLineSpace1pt5 = 1,
    wdLineSpaceDouble = 2,
    wdLineSpaceAtLeast = 3,
    wdLineSpaceExactly = 4,
    wdLineSpaceMultiple = 5
};
enum WdViewType { wdNormalView = 1, wdOutlineView = 2, wdPrintView = 3, wdWebView = 6 };
constexpr int wdUndefined = 9999999;
constexpr int wdToggle = 9999998;
// Word's True and False.
constexpr int True = -1, False = 0;

class Application;
class Document;
class Documents;
class Range;
class Selection;
class Paragraphs;
class Paragraph;
class Fields;
class Field;
class Font;
class ParagraphFormat;
class Window;
class View;
class DocImpl;
class DocumentPane;

struct RangeData;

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
    double CharacterUnitFirstLineIndent() const;
    void CharacterUnitFirstLineIndent(double v);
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

class Field
{
public:
    Field() = default;
    Field(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    bool IsNull() const;
    int Type() const;
    QString Code() const; // the code text
    word::Range Result() const;
    bool Select();
    bool Delete();
    bool Update();
    int Id() const { return id_; }

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

class Fields
{
public:
    Fields() = default;
    Fields(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    Field Item(int index) const; // 1-based
    // Replaces the range with a field; with wdFieldEmpty the text is the whole code.
    Field Add(const word::Range& range, int Type = wdFieldEmpty, const QString& Text = {},
              bool PreserveFormatting = false);
    bool Update();
    std::vector<Field> all() const;
    auto begin() const { return items_().begin(); }
    auto end() const { return cache_.end(); }

private:
    const std::vector<Field>& items_() const;
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
    mutable std::vector<Field> cache_;
};

class Range
{
public:
    Range() = default;
    explicit Range(std::shared_ptr<RangeData> r) : r_(std::move(r)) {}
    bool IsNull() const;
    int Start() const;
    int End() const;
    void Start(int v);
    void End(int v);
    bool SetRange(int Start, int End);
    QString Text() const;
    bool Text(const QString& v);
    bool InsertBefore(const QString& text);
    bool InsertAfter(const QString& text);
    bool InsertParagraphAfter();
    bool InsertParagraphBefore();
    bool Delete();
    bool Collapse(int Direction = wdCollapseStart);
    bool Select();
    word::Font Font() const;
    word::ParagraphFormat ParagraphFormat() const;
    word::Fields Fields() const;
    word::Paragraphs Paragraphs() const;
    word::Document Document() const;
    std::shared_ptr<RangeData> data() const { return r_; }

private:
    std::shared_ptr<RangeData> r_;
};

class Paragraph
{
public:
    Paragraph() = default;
    explicit Paragraph(std::shared_ptr<RangeData> r) : r_(std::move(r)) {}
    word::Range Range() const;
    word::ParagraphFormat Format() const;
    bool IsNull() const;

private:
    std::shared_ptr<RangeData> r_;
};

class Paragraphs
{
public:
    Paragraphs() = default;
    Paragraphs(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    Paragraph Item(int index) const; // 1-based
    Paragraph First() const { return Item(1); }
    Paragraph Last() const { return Item(Count()); }
    std::vector<Paragraph> all() const;

private:
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
};

class View
{
public:
    View() = default;
    explicit View(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool ShowHiddenText() const;
    void ShowHiddenText(bool v);
    bool ShowAll() const;
    void ShowAll(bool v);
    int Type() const;
    void Type(int v);
    int Zoom() const; // percentage
    void Zoom(int v);
    bool FullScreen() const;
    void FullScreen(bool v);

private:
    std::weak_ptr<DocImpl> d_;
};

class Window
{
public:
    Window() = default;
    explicit Window(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    bool Visible() const;
    void Visible(bool v);
    QString Caption() const;
    bool Activate();
    word::View View() const;
    int WindowState() const;
    void WindowState(int v);

private:
    std::weak_ptr<DocImpl> d_;
};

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
    word::Document Document() const;

private:
    std::weak_ptr<DocImpl> d_;
};

class Document
{
public:
    Document() = default;
    explicit Document(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    QString Name() const;
    QString FullName() const;
    QString Path() const;
    bool Saved() const;
    void Saved(bool v);
    bool Activate();
    bool SaveAs(const QString& FileName);
    bool Save();
    bool Close(int SaveChanges = wdDoNotSaveChanges);
    word::Paragraphs Paragraphs() const;
    word::Range Content() const;
    word::Range Range(int Start = 0, int End = -1) const; // -1: the end of the story
    word::Fields Fields() const;
    bool Undo(int Times = 1);
    bool Redo(int Times = 1);
    word::Window ActiveWindow() const;
    std::shared_ptr<DocImpl> impl() const { return d_.lock(); }
    bool operator==(const Document& o) const { return impl() == o.impl(); }

private:
    std::weak_ptr<DocImpl> d_;
};

class Documents
{
public:
    Documents() = default;
    explicit Documents(std::weak_ptr<Application> a) : a_(std::move(a)) {}
    int Count() const;
    Document Item(int index) const;                 // 1-based
    Document Item(const QString& nameOrPath) const; // full path or bare name
    Document Add(const QString& Template = {}, bool NewTemplate = false, int DocumentType = 0,
                 bool Visible = true);
    Document Open(const QString& FileName, bool ConfirmConversions = false, bool ReadOnly = false,
                  bool AddToRecentFiles = false, bool Visible = true);
    bool Close(int SaveChanges = wdDoNotSaveChanges);
    std::vector<Document> all() const;

private:
    std::weak_ptr<Application> a_;
};

// One application per program: the first Instance() creates it, later calls return it until
// Quit ends it.
class Application : public std::enable_shared_from_this<Application>
{
public:
    static std::shared_ptr<Application> GetObject(); // the running application, or null
    static std::shared_ptr<Application> Instance();  // the running one, else a new one

    word::Documents Documents();
    word::Document ActiveDocument() const;
    word::Selection Selection() const;
    bool Visible() const { return visible_; }
    void Visible(bool v);
    QString Version() const { return QStringLiteral("16.0"); }
    QString Name() const { return QStringLiteral("Microsoft Word"); }
    int WindowState() const { return windowState_; }
    void WindowState(int v);
    bool ScreenUpdating() const { return screenUpdating_; }
    void ScreenUpdating(bool v) { screenUpdating_ = v; }
    // Closes every document, saving the changed ones that have a file with wdSaveChanges.
    bool Quit(int SaveChanges = wdDoNotSaveChanges);
    bool Running() const { return running_; }
    QString LastError() const { return lastError_; }

    // For the documents and the panes.
    std::vector<std::shared_ptr<DocImpl>> docs;
    std::weak_ptr<DocImpl> active;
    void setError(const QString& e) { lastError_ = e; }
    int nextUntitled() { return ++untitled_; }
    void activate(const std::shared_ptr<DocImpl>& d);
    void remove(const std::shared_ptr<DocImpl>& d);

protected:
    Application() = default;

private:
    bool visible_ = false, running_ = true, screenUpdating_ = true;
    int windowState_ = wdWindowStateNormal;
    int untitled_ = 0;
    QString lastError_;
};

} // namespace word
