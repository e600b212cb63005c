#pragma once
// What a document handle points at: the model, its file, its selection and its window.
#include "platform/word/model.h"
#include "platform/word/word.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>
#include <memory>

namespace word {

class DocImpl;

struct RangeData
{
    std::weak_ptr<DocImpl> doc;
    // Two collapsed cursors, so that a range may end inside a table without Qt widening it.
    QTextCursor start, end;
    void set(QTextDocument* doc, int s, int e)
    {
        start = CursorAt(doc, s);
        end = CursorAt(doc, e);
    }
    // A cursor at `pos`. One at the start of a paragraph is made from the paragraph: placing a
    // cursor anywhere else lays the paragraph's text out, for a horizontal place no range uses.
    static QTextCursor CursorAt(QTextDocument* doc, int pos)
    {
        const QTextBlock b = doc->findBlock(pos);
        if (b.isValid() && b.position() == pos)
            return QTextCursor(b);
        QTextCursor c(doc);
        c.setPosition(pos);
        return c;
    }
    bool toEnd = false;       // the range ends at the end of the story (after the last paragraph mark)
    bool isSelection = false; // follows the document's selection
    int lazyPara = -1;        // a paragraph of a body not yet built, by its index; no cursors yet
};

struct FieldSpan
{
    int id;
    int start, end;
    QString code;
    QTextCharFormat format;
    QString text;
    int type = -1; // FieldTypeOfCode(code), or -1 before it is known
    int level = 0; // FieldNumbers::LevelOf(code), once the type is known
};

class DocImpl : public std::enable_shared_from_this<DocImpl>
{
public:
    DocImpl();
    ~DocImpl();

    DocModel model;
    std::weak_ptr<Application> app;
    QString fullName;      // empty while the document has no file
    QString untitledName;  // 文档1, ...
    bool embedded = false; // held by a document pane
    QString hostName;      // the pane's name, which its own window shows
    bool closed = false;
    quint64 used = 0; // when it was last activated, by the program or in its window
    QTextCursor selection;
    int seekPage = 1;        // the page the insertion point was on when the view moved into a header
    bool extendMode = false; // the selection's extend mode
    int extendStep = 0;      // how often Extend was called in it
    bool showHiddenBookmarks = false;
    // Shapes made members of a group, and the group's object id: their wrapping is the group's.
    QMap<int, int> groupedInto;
    QPointer<QWidget> window;
    QObject ctx; // receiver for the body's signals

    BodyDocument* body() { return model.body(); }
    QString name() const;
    int storyEnd() { return body()->characterCount(); }
    bool showHidden() const { return model.view.showHidden; }

    // Word's text of [start, end): paragraph marks as \r, cell ends as \r\a, rendered fields.
    QString text(int start, int end);
    // One undoable step of the object model, with the fields rendered again after it. An edit
    // that changes nothing before `from` says so: the fields that end earlier are not read again.
    template <class F> bool edit(F&& f, int from = 0)
    {
        if (closed)
            return false;
        QTextCursor c(body());
        c.beginEditBlock();
        if (!editDepth_)
            beginCheckedEdit(from);
        ++editDepth_;
        ++generation_;
        const bool ok = f();
        renderFields();
        c.endEditBlock();
        --editDepth_;
        phantomsValid_ = false;
        return ok;
    }
    void ensureRendered();
    // Renders the automatic fields; with join, the changes join the last undo step.
    void renderFields(bool join = false);
    const std::vector<FieldSpan>& fieldSpans();
    // An edit that adds a field says where, so that the field list need not be found again.
    void noteNewField(int start, int end, int id);
    // Content put in [from, to) brought fields of its own: the list reads them where they came
    // instead of looking through the whole document for them.
    void noteFieldsBetween(int from, int to);
    // Forgets the field list, for changes the list cannot check itself against (undo, load).
    void invalidateFields() { cacheValid_ = false; }
    bool undo(int times);
    bool redo(int times);
    void afterLoad();
    std::shared_ptr<RangeData> range(int start, int end);
    // Paragraph `i` (0-based) of a body that waits to be built: its range gets its cursors
    // when the body is built.
    std::shared_ptr<RangeData> lazyParagraph(int i);
    // Text as Word types it: \r, \n and \r\n end paragraphs, \v breaks the line.
    static void InsertWordText(QTextCursor& c, const QString& text, const QTextCharFormat& f);
    static QTextCharFormat PlainFormat(QTextCharFormat f);
    QTextCharFormat formatAt(int pos);
    // The format of the character at `pos`; at a paragraph mark (an empty cell's too), the
    // format typing there gets, never the next paragraph's.
    QTextCharFormat formatOfCharAt(int pos);
    // The format of the object whose replacement character stands at `pos`; a format without
    // P_ObjKind when none does (text may carry an object's format and still be text).
    QTextCharFormat objectAt(int pos);
    void syncWindow(); // the window shows the selection and the view settings
    // Whether Qt holds blocks before tables that Word does not count as paragraphs.
    bool hasPhantoms();
    bool phantomsValid_ = false, phantoms_ = false;

private:
    std::vector<std::weak_ptr<RangeData>> lazyRanges_;
    void afterBuild();
    void makeLazyRangesLive();
    int editDepth_ = 0;
    bool undoing_ = false, rendering_ = false, dirty_ = false;
    std::vector<FieldSpan> spans_;
    // The fields as last found, each with a cursor at its start and its length and
    // the format indices of its fragments. Cursors follow edits, so after an edit each field is
    // checked in place instead of scanning the whole body; a field whose text, length or
    // formats changed, or a field format no field accounts for, makes the next read scan again.
    struct CachedField
    {
        int id;
        QTextCursor cursor; // at the field's start
        int length = 0;
        std::vector<int> formats;
        QString code;
        QTextCharFormat format;
        QString text;
        int type = -1;
        int level = 0;
    };
    std::vector<CachedField> cache_;
    bool cacheValid_ = false;
    struct NotedField
    {
        QTextCursor at;
        int length, id;
    };
    std::vector<NotedField> noted_; // fields added since the last check
    bool checkFields();             // brings the cache up to date, scanning the body only when it must;
                                    // false when nothing could have changed since the last check
    // The entries of spans_ before this index stand as the cache's do; the others are made
    // again from the cache when the list is read. An edit at the end of the document moves no
    // field before it, and so makes only the new ones.
    size_t spansFrom_ = 0;
    // The count of the first `countedFields_` fields as the last render left it; it stands while
    // none of them changed since (`countedFrom_` tells the first that may have).
    FieldNumbers counted_;
    size_t countedFields_ = 0, countedFrom_ = 0;
    // The cache's entries from `i` on may differ from the list made last and from the count.
    void keepCount(const FieldNumbers& numbers, size_t fields);
    void changedFrom(size_t i)
    {
        spansFrom_ = std::min(spansFrom_, i);
        countedFrom_ = std::min(countedFrom_, i);
    }
    void checkFieldsNow();
    bool unusedByItsField(int format);
    // Where the changes of the running edit begin, when the fields were up to date at its start;
    // 0 when either is not known.
    int editFrom_ = 0;
    // The same, when moreover every field's result was right after the last check.
    int renderFrom_ = 0;
    unsigned renderedGeneration_ = ~0u; // the generation the fields were last rendered at
    void beginCheckedEdit(int from);
    // Bumped by every change the fields have not been checked after; with the length of the
    // body, it lets repeated reads between edits skip the check.
    unsigned generation_ = 0, checkedGeneration_ = 0;
    int checkedChars_ = -1;
    void scanFields();
    bool readField(int start, int end, int id, CachedField& out, bool withFormat = true);
    std::vector<int> syncFormats(); // the formats new since the last call that carry a field
    int fieldIdOfFormat(int index) const
    {
        return index >= 0 && size_t(index) < fieldIdOfFormat_.size() ? fieldIdOfFormat_[size_t(index)] : 0;
    }
    // The field id each char format of the body carries, by format index (formats are only
    // ever added), so that finding the fields need not copy every fragment's format.
    std::vector<int> fieldIdOfFormat_;
    void scheduleRender();
};

// Tells the application why a call failed; false, for returning.
inline bool FailWith(const std::shared_ptr<DocImpl>& d, const QString& why)
{
    if (d)
        if (auto a = d->app.lock())
            a->setError(why);
    return false;
}

// Field results of the automatic fields, in document order.
QString RenderAutoNum(const QString& code, int n);

} // namespace word
