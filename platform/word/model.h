#pragma once
// The document model under the Word object model: the body is a QTextDocument; what Qt's
// rich text has no place for travels as properties of the formats or as kept XML.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTextTable;

namespace word {

// Properties carried by char, block, table and cell formats.
enum Prop {
    // characters
    P_FieldId = QTextFormat::UserProperty + 1, // int: fragments of one field share it
    P_FieldCode,                               // QString: the field's code without braces
    P_FieldSimple,                             // bool: came as w:fldSimple
    P_FieldEmpty,                              // bool: placeholder of a field without result
    P_Hidden,                                  // bool: w:vanish
    P_RunXml,                                  // QStringList: rPr children we do not model
    P_LeadXml,                                 // QStringList: unknown siblings written before
    P_AsciiFont,
    P_HAnsiFont,
    P_EastAsiaFont,
    P_RFontsExtra,   // QString: other attributes of w:rFonts (themes, hint)
    P_Underline,     // QString: w:u value
    P_UnderlineXtra, // QString: other attributes of w:u (the line's colour, its theme colour)
    P_Color,         // QString: w:color value ("auto" or hex)
    P_ColorXtra,     // QString: other attributes of w:color (the theme colour, its shade and tint)
    P_Position,      // int: half points, raised or lowered
    P_ObjKind,       // int ObjKind: on the object replacement character that is the object
    P_ObjXml,        // QString: the element it came as
    P_ObjId,         // int: key of its preview
    P_ObjText,       // QString: linear text (equations)
    P_LinkId,        // int: fragments of one hyperlink share it
    P_LinkXml,       // QString: attributes of w:hyperlink
    P_AltXml,        // QString: the mc:AlternateContent a shape came in, choice and fallback
    P_AltChoice,     // QString: the shape's XML as read from that choice, to tell an edit
    // blocks
    P_Jc = QTextFormat::UserProperty + 40, // QString: w:jc value as read
    P_LeftChars,                           // int: hundredths of a character
    P_RightChars,
    P_FirstLineChars,
    P_HangingChars,
    P_BeforeLines,
    P_AfterLines,
    P_Line,     // int: w:spacing line
    P_LineRule, // QString
    P_PStyle,
    P_PPrXml,       // QStringList: pPr children we do not model
    P_MarkRPrXml,   // QString: the paragraph mark's rPr
    P_BlockLead,    // QStringList: unknown body elements before the paragraph
    P_BlockTail,    // QStringList: unknown paragraph children after the last run
    P_ParaAttrs,    // QString: attributes of w:p (rsids, w14:paraId)
    P_SpacingXtra,  // QString: other attributes of w:spacing
    P_IndXtra,      // QString: other attributes of w:ind
    P_IndOrig,      // QString: indents as read, to tell whether they were changed
    P_SpacingOrig,  // QString: spacing as read
    P_Phantom,      // bool: block Qt needs before a table; not written
    P_BlockTrailer, // QStringList: unknown elements after this block
    // tables and cells
    P_TblPrXml = QTextFormat::UserProperty + 80, // QString: whole w:tblPr
    P_TblGrid,                                   // QList<int>: grid column widths, twips
    P_TrPrXml,                                   // QStringList: w:trPr (with w:tblPrEx) per row
    P_TcPrXml,                                   // QStringList: tcPr children we do not model
    P_TcWidth,                                   // QString: w:tcW attributes
    P_VAlign,                                    // QString: w:vAlign value
    P_RowGrid,   // QVariantList of QPoint per row: grid columns before and after its cells
    P_RowLead,   // QStringList per row: elements standing before the w:tr (wrappers' openings)
    P_RowInner,  // QStringList per row: elements after the last cell, inside the w:tr
    P_RowTail,   // QStringList per row: elements after the w:tr (wrappers' closings)
    P_TableTail, // QString: elements after the last row, inside the w:tbl
    P_CellLead,  // QString: elements before the w:tc (a cell-level sdt's opening and the like)
    P_CellTail,  // QString: elements after the w:tc
};

enum ObjKind {
    Obj_None = 0,
    Obj_Picture = 1,
    Obj_Ole = 2,
    Obj_Math = 3,
    Obj_Xml = 4,
    Obj_Break = 5,
    Obj_Eq = 6,
    Obj_Anchor = 7 // the anchor of a floating shape; its XML says what and where the shape is
};

// Field types as Word numbers them.
enum WdFieldType {
    wdFieldEmpty = -1,
    wdFieldRef = 3,
    wdFieldIndexEntry = 4,
    wdFieldSequence = 12,
    wdFieldTOC = 13,
    wdFieldNumPages = 26,
    wdFieldDate = 31,
    wdFieldTime = 32,
    wdFieldPage = 33,
    wdFieldExpression = 34,
    wdFieldQuote = 35,
    wdFieldPageRef = 37,
    wdFieldFormula = 49, // EQ
    wdFieldMacroButton = 51,
    wdFieldAutoNumOutline = 52,
    wdFieldAutoNumLegal = 53,
    wdFieldAutoNum = 54,
    wdFieldLink = 56,
    wdFieldSymbol = 57,
    wdFieldEmbed = 58,
    wdFieldMergeField = 59,
    wdFieldIncludePicture = 67,
    wdFieldHyperlink = 88,
    wdFieldListNum = 90,
};

// The type Word gives a field from the first word of its code.
int FieldTypeOfCode(const QString& code);
// 1 → 一, 10 → 十, 21 → 二十一 (the CHINESENUM3 numerals).
QString ChineseNum3(int n);

// The results of the automatic numbering fields, asked for in document order: AUTONUM counts
// on its own, LISTNUM and AUTONUMLGL share one count by level.
class FieldNumbers
{
public:
    // Whether a field of this type is numbered here.
    static bool Numbered(int type);
    // The next result for a field of a numbered type.
    QString next(int type, const QString& code);
    // The level a numbered field's code counts at, 0 for the first.
    static int LevelOf(const QString& code);
    // Counts a field at its level whose result is known to be right already.
    void skip(int type, int level) { advance(type, level); }

private:
    int advance(int type, int level); // the level counted, or -1 for AUTONUM
    int autonum_ = 0;
    std::vector<int> legal_ = std::vector<int>(9, 0);
};

struct PageLayout
{
    double pageWidth = 595.3, pageHeight = 841.9; // points (A4)
    double top = 72, bottom = 72, left = 90, right = 90, header = 42.55, footer = 49.6;
    bool differentFirstPage = false;
    bool landscape = false;
};

struct ViewSettings
{
    int viewType = 3;     // wdPrintView
    int zoom = 100;       // of the current view type
    QMap<int, int> zooms; // view type → its zoom, for the other types
    int pageFit = 0;      // wdPageFitNone
    bool showHidden = false;
    bool fullScreen = false;
    bool showAnchors = false;
    bool pageBoundaries = true;
    int seekView = 0; // wdSeekMainDocument
};

struct BookmarkData
{
    QString name;
    QTextCursor range; // anchor = start, position = end; follows edits
};

// What an object character shows: a decoded picture, or nothing when it cannot be decoded.
struct ObjectData
{
    QString mediaPart; // package part of the picture or preview
    QSizeF size;       // points; empty when unknown
    QString eqCode;    // the drawn result of an EQ field
    QString linear;    // the linear text of an equation
    QString label;     // what stands in for a preview that cannot be decoded
};

// Decodes picture bytes within the preview limits; null for what is no picture or too large.
// `format` gets the reader's name for it (png, jpeg, ...).
QImage DecodePicture(const QByteArray& bytes, QByteArray* format = nullptr);

// Draws an EQ field's code (fractions, radicals, scripts, brackets) or an equation's text.
QImage RenderEq(const QString& code, const QFont& font);
QImage RenderLinear(const QString& text, const QFont& font);
// The sizes of those drawings, measured without drawing.
QSize EqSize(const QString& code, const QFont& font);
QSize LinearSize(const QString& text, const QFont& font);

class DocModel;
class LazyBody;

// The body and the headers and footers: a text document that draws object characters from
// the model's media on demand.
class BodyDocument : public QTextDocument
{
public:
    explicit BodyDocument(DocModel* model) : model_(model) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    DocModel* model_;
};

struct HeaderFooterPart
{
    QString part;    // "word/header1.xml"
    QString rootXml; // the opening tag with its namespaces
    bool header = true;
    int index = 0;          // of the last section: 1 primary, 2 first page, 3 even pages; 0 none
    QString rid;            // the relationship the section names it by
    bool referenced = true; // false until the section properties name it
    std::unique_ptr<BodyDocument> doc;
    std::vector<BookmarkData> bookmarks; // ranges in `doc`
};

// What reading a body into another document's paragraph leaves to its caller: the formats
// that paragraph did not take, and the tables made, in the order they come.
struct CopiedBody
{
    QTextBlockFormat dropped;
    QTextCharFormat droppedMark;
    std::vector<QTextTable*> tables;
};

class DocModel
{
public:
    DocModel();
    ~DocModel();
    DocModel(const DocModel&) = delete;
    DocModel& operator=(const DocModel&) = delete;

    // The body, built first when it waits to be; made when first asked for (a model whose body
    // is only copied into another document never makes one).
    BodyDocument* body()
    {
        if (!body_)
            makeBody();
        if (buildBody_)
            build();
        return body_.get();
    }
    const BodyDocument* body() const { return const_cast<DocModel*>(this)->body(); }
    // The body's default font, kept while there is no body yet.
    QFont defaultFont() const { return body_ ? body_->defaultFont() : font_; }
    void setDefaultFont(const QFont& f);
    // Set by an owner whose reads may leave the body to be built when something asks for it.
    bool deferBody = false;
    // While the body waits: its paragraphs' text and its XML.
    std::unique_ptr<LazyBody> lazy;
    // Set by an owner that copies the body into another document: the body then waits, and
    // `copyBody` reads it straight in at a cursor there, at the end of a paragraph, which keeps
    // its own formats (the first paragraph's are given back); false, with nothing read, when the
    // body does not start with a paragraph.
    bool bodyToCopy = false;
    std::function<bool(QTextCursor&, CopiedBody&)> copyBody;
    // The body waiting to be built was changed since it was read or saved.
    bool lazyChanged = false;
    bool bodyPending() const { return bool(buildBody_); }
    void buildLater(std::function<void()> build) { buildBody_ = std::move(build); }
    // Runs `f` once the body is built: now, or after the build.
    void whenBuilt(std::function<void()> f);

    // The package: every part as it came, written back unless the writer makes it anew.
    QMap<QString, QByteArray> parts;
    QString documentRoot; // opening tag of w:document with its namespaces
    // Prefixes content brought from other documents may use, with their namespaces.
    QMap<QString, QString> broughtNamespaces;
    QString bodyTailXml; // unknown body elements after the last paragraph
    QString sectPrXml;   // the last section's properties
    QString documentPart = "word/document.xml";
    QMap<QString, QString> rels;     // relationship id → target part (document rels)
    QMap<QString, QString> relTypes; // relationship id → type
    std::vector<HeaderFooterPart> headersFooters;
    PageLayout pageSetup;
    ViewSettings view;
    std::vector<BookmarkData> bookmarks;
    QMap<int, ObjectData> objects;
    // Set by an owner that renders the automatic fields once the file is read: the reader then
    // gives the body's numbering fields their numbers as it reads them. Others read the
    // results as the file holds them.
    bool numberOnRead = false;

    int newFieldId() { return ++lastFieldId_; }
    int newObjectId() { return ++lastObjectId_; }
    int newLinkId() { return ++lastLinkId_; }
    int lastObjectId() const { return lastObjectId_; }
    void noteFieldId(int id) { lastFieldId_ = std::max(lastFieldId_, id); }

    // Decoded preview of an object (cached); null when it cannot be decoded safely.
    QImage objectImage(int objId);
    // Its size; a drawn equation is only measured, and drawn when something shows it: drawing
    // fills the fonts' caches of glyph images, which live as long as the program.
    QSize objectImageSize(int objId);
    void dropImage(int objId) { imageCache_.remove(objId); }
    // Resolves a relationship target against word/.
    static QString partFromTarget(const QString& target) { return ResolveTarget("word", target); }
    // Resolves a relationship target against the folder of the part that names it.
    static QString ResolveTarget(const QString& folder, const QString& target);

    // A fresh, empty document package.
    void makeEmpty();
    // Adds a relationship of the main part to `part` (a package part name, or with `external`
    // an address outside the package); gives its id.
    QString addRelationship(const QString& type, const QString& part, bool external = false);
    // The content type of a part, and registering one for a new part.
    QString contentTypeOf(const QString& part) const;
    void addContentType(const QString& part, const QString& type);
    // A part name not yet used, like word/media/image7.png.
    QString freePartName(const QString& folder, const QString& stem, const QString& ext) const;

private:
    std::unique_ptr<BodyDocument> body_;
    QFont font_;
    void makeBody();
    std::function<void()> buildBody_;
    void build();
    int lastFieldId_ = 0, lastObjectId_ = 0, lastLinkId_ = 0;
    QMap<int, QImage> imageCache_;

    // A part that gains elements at the end of its root (the relationships, the content
    // types): where the root closes, found once and trusted while the part's bytes are the
    // ones last seen, so that adding one need not read and print the whole part again.
    struct GrowingPart
    {
        QString name;
        QByteArray seen;      // shares the bytes last read or written, which keeps them unchanged
        bool parsed = false;  // the bytes are sound XML
        qsizetype close = -1; // where the root's end tag starts; -1 when it has none to add before
        QByteArray prefix;    // the root's prefix with its colon, for the elements added
        bool current(const QString& part, const QByteArray& now) const
        {
            return part == name && !seen.isNull() && now.constData() == seen.constData() &&
                   now.size() == seen.size();
        }
    };
    // Brings g up to the part's bytes, reading them only when they are not the ones seen.
    void refresh(GrowingPart& g, const QString& part) const;
    // Puts an element of the root's namespace with these attributes at the end of the root.
    void addToPart(GrowingPart& g, const QString& part, const char* element,
                   const std::vector<std::pair<const char*, QString>>& attrs);
    mutable GrowingPart rels_, types_;
    // The content types by part ("/word/media/image1.png") and by extension, for types_.seen.
    mutable QHash<QString, QString> overrides_, defaults_;
    void readContentTypes() const;
    // The number after the last name freePartName gave, by the name's head and tail, with the
    // count of parts then: fewer parts since means a name below it may have come free.
    struct NextFree
    {
        int n = 1;
        qsizetype parts = 0;
    };
    mutable QHash<QString, NextFree> nextFree_;
};

// Limits that keep hostile files from exhausting memory.
constexpr qint64 kMaxPartSize = 256LL << 20;     // one part, uncompressed
constexpr qint64 kMaxPackageSize = 1024LL << 20; // all parts
constexpr int kMaxParts = 20000;
constexpr int kMaxPreviewPixels = 40'000'000;

} // namespace word
