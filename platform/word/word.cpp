#include "platform/word/word.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/view.h"
#include "platform/word/xmlutil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <functional>

namespace word {

// ---------------------------------------------------------------- DocImpl

DocImpl::DocImpl()
{
    model.makeEmpty();
    selection = QTextCursor(body());
    // Undo and redo add no command: the numbers they bring back are the ones of that state.
    QObject::connect(body(), &QTextDocument::undoCommandAdded, &ctx, [this] { scheduleRender(); });
    QObject::connect(body(), &QTextDocument::contentsChange, &ctx, [this](int, int, int) {
        spansValid_ = false;
        phantomsValid_ = false;
    });
}

DocImpl::~DocImpl()
{
    // At program exit the application object may already be gone, and its widgets with it.
    if (window && QCoreApplication::instance())
        delete window.data();
}

QString DocImpl::name() const
{
    return fullName.isEmpty() ? untitledName : QFileInfo(fullName).fileName();
}

QTextCharFormat DocImpl::PlainFormat(QTextCharFormat f)
{
    for (int p : {int(P_FieldId), int(P_FieldCode), int(P_FieldSimple), int(P_FieldEmpty), int(P_ObjKind),
                  int(P_ObjXml), int(P_ObjId), int(P_ObjText), int(P_LeadXml), int(QTextFormat::ObjectType),
                  int(QTextFormat::ImageName), int(QTextFormat::ImageWidth), int(QTextFormat::ImageHeight),
                  int(QTextFormat::ImageQuality), int(QTextFormat::ObjectIndex)})
        f.clearProperty(p);
    return f;
}

QTextCharFormat DocImpl::formatAt(int pos)
{
    QTextCursor c(body());
    c.setPosition(std::clamp(pos, 0, storyEnd() - 1));
    return c.charFormat();
}

void DocImpl::InsertWordText(QTextCursor& c, const QString& text, const QTextCharFormat& f)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace('\r', '\n');
    t.replace(QChar(11), QChar::LineSeparator);
    t.remove(QChar(7));
    const QStringList lines = t.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat bf = c.blockFormat();
            for (int p :
                 {int(P_BlockLead), int(P_BlockTrailer), int(P_ParaAttrs), int(P_Phantom), int(P_BlockTail)})
                bf.clearProperty(p);
            c.insertBlock(bf, PlainFormat(c.blockCharFormat()));
        }
        if (!lines[i].isEmpty())
            c.insertText(lines[i], f);
    }
}

std::shared_ptr<RangeData> DocImpl::range(int start, int end)
{
    auto r = std::make_shared<RangeData>();
    r->doc = weak_from_this();
    const int story = storyEnd();
    if (end < 0 || end > story)
        end = story;
    start = std::clamp(start, 0, story - 1);
    end = std::max(end, start);
    r->toEnd = end >= story && end > start;
    r->set(body(), start, std::min(end, story - 1));
    return r;
}

QString DocImpl::text(int start, int end)
{
    ensureRendered();
    QString out;
    const bool hidden = showHidden();
    QTextBlock b = body()->findBlock(start);
    for (; b.isValid() && b.position() < end; b = b.next()) {
        const int bs = b.position();
        const int be = bs + b.length() - 1; // the paragraph mark
        if (b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1)
            continue;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int fs = fr.position(), fe = fs + fr.length();
            if (fe <= start || fs >= end)
                continue;
            const QTextCharFormat f = fr.charFormat();
            if ((!hidden && f.property(P_Hidden).toBool()) || f.property(P_FieldEmpty).toBool())
                continue;
            const QString t = fr.text();
            const int kind = f.property(P_ObjKind).toInt();
            for (int i = std::max(start, fs); i < std::min(end, fe); ++i) {
                const QChar ch = t[i - fs];
                if (ch == QChar::ObjectReplacementCharacter) {
                    if (kind == Obj_Break)
                        out += f.property(P_ObjXml).toString().contains("column") ? QChar(14) : QChar(12);
                    else if (kind != Obj_None && f.property(P_FieldId).toInt() && kind == Obj_Eq)
                        continue; // a drawn EQ result has no text
                    else
                        out += QChar(1);
                } else if (ch == QChar::LineSeparator) {
                    out += QChar(11);
                } else {
                    out += ch;
                }
            }
        }
        if (be >= start && be < end) {
            QTextCursor bc(b);
            if (QTextTable* t = bc.currentTable()) {
                const QTextTableCell cell = t->cellAt(bc);
                if (cell.isValid() && cell.lastCursorPosition().block() == b) {
                    out += QLatin1String("\r\a");
                    if (cell.column() + cell.columnSpan() >= t->columns())
                        out += QLatin1String("\r\a");
                    continue;
                }
            }
            out += '\r';
        }
    }
    return out;
}

const std::vector<FieldSpan>& DocImpl::fieldSpans()
{
    if (spansValid_)
        return spans_;
    spans_.clear();
    for (QTextBlock b = body()->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const int id = f.property(P_FieldId).toInt();
            if (!id)
                continue;
            if (!spans_.empty() && spans_.back().id == id) {
                spans_.back().end = fr.position() + fr.length();
                spans_.back().text += fr.text();
            } else {
                spans_.push_back({id, fr.position(), fr.position() + fr.length(),
                                  f.property(P_FieldCode).toString(), f, fr.text()});
            }
        }
    }
    spansValid_ = true;
    return spans_;
}

QString RenderAutoNum(const QString& code, int n)
{
    static const QRegularExpression fmt(QStringLiteral("\\\\\\*\\s*(\\S+)"));
    static const QRegularExpression sep(QStringLiteral("\\\\s\\s*\"?([^\"\\s])"));
    const QString kind = fmt.match(code).captured(1).toUpper();
    QString s = kind == QLatin1String("CHINESENUM3") ? ChineseNum3(n) : QString::number(n);
    const QRegularExpressionMatch m = sep.match(code);
    if (m.hasMatch())
        s += m.captured(1);
    return s;
}

void DocImpl::renderFields(bool join)
{
    if (rendering_ || closed)
        return;
    rendering_ = true;
    dirty_ = false;
    spansValid_ = false;
    const std::vector<FieldSpan> spans = fieldSpans();
    struct Change
    {
        FieldSpan span;
        QString text;
        bool eq;
    };
    std::vector<Change> changes;
    int autonum = 0;
    std::vector<int> legal(9, 0);
    static const QRegularExpression level(QStringLiteral("\\\\l\\s*(\\d+)"));
    for (const FieldSpan& s : spans) {
        const int type = FieldTypeOfCode(s.code);
        QString want;
        if (type == wdFieldAutoNum) {
            want = RenderAutoNum(s.code, ++autonum);
        } else if (type == wdFieldListNum || type == wdFieldAutoNumLegal) {
            const int l = std::clamp(level.match(s.code).captured(1).toInt(), 1, 9) - 1;
            ++legal[size_t(l)];
            std::fill(legal.begin() + l + 1, legal.end(), 0);
            QStringList parts;
            for (int i = 0; i <= l; ++i)
                parts << QString::number(std::max(1, legal[size_t(i)]));
            want = parts.join('.') + '.';
        } else if (type == wdFieldFormula) {
            if (s.format.property(P_ObjKind).toInt() == Obj_Eq &&
                s.format.property(P_ObjText).toString() == s.code && s.text.size() == 1)
                continue;
            changes.push_back({s, s.code, true});
            continue;
        } else {
            continue;
        }
        if (s.text != want || s.format.property(P_FieldEmpty).toBool())
            changes.push_back({s, want, false});
    }
    QTextCursor block(body());
    if (join && !changes.empty())
        block.joinPreviousEditBlock();
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        QTextCursor c(body());
        c.setPosition(it->span.start);
        c.setPosition(it->span.end, QTextCursor::KeepAnchor);
        QTextCharFormat f = PlainFormat(it->span.format);
        f.setProperty(P_FieldId, it->span.id);
        f.setProperty(P_FieldCode, it->span.code);
        if (it->span.format.property(P_FieldSimple).toBool())
            f.setProperty(P_FieldSimple, true);
        if (it->eq) {
            const int obj = model.newObjectId();
            ObjectData od;
            od.eqCode = it->span.code;
            model.objects.insert(obj, od);
            QTextImageFormat img;
            img.merge(f);
            img.setName(QStringLiteral("qbw:/%1").arg(obj));
            img.setProperty(P_ObjKind, int(Obj_Eq));
            img.setProperty(P_ObjId, obj);
            img.setProperty(P_ObjText, it->span.code);
            const QImage pic = model.objectImage(obj);
            img.setWidth(pic.width());
            img.setHeight(pic.height());
            img.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            c.insertText(QString(QChar::ObjectReplacementCharacter), img);
        } else {
            c.insertText(it->text, f);
        }
    }
    if (join && !changes.empty())
        block.endEditBlock();
    spansValid_ = false;
    rendering_ = false;
    dirty_ = false;
}

void DocImpl::scheduleRender()
{
    if (rendering_ || undoing_ || editDepth_ > 0 || closed)
        return;
    if (dirty_)
        return;
    dirty_ = true;
    std::weak_ptr<DocImpl> w = weak_from_this();
    QTimer::singleShot(0, &ctx, [w] {
        if (auto d = w.lock())
            d->ensureRendered();
    });
}

void DocImpl::ensureRendered()
{
    if (!dirty_ || rendering_ || undoing_)
        return;
    if (!body()->isUndoRedoEnabled() || body()->availableUndoSteps() == 0) {
        renderFields();
        return;
    }
    renderFields(true);
}

bool DocImpl::undo(int times)
{
    ensureRendered();
    bool any = false;
    undoing_ = true;
    for (int i = 0; i < times && body()->isUndoAvailable(); ++i) {
        body()->undo(&selection);
        any = true;
    }
    undoing_ = false;
    syncWindow();
    return any;
}

bool DocImpl::redo(int times)
{
    bool any = false;
    undoing_ = true;
    for (int i = 0; i < times && body()->isRedoAvailable(); ++i) {
        body()->redo(&selection);
        any = true;
    }
    undoing_ = false;
    syncWindow();
    return any;
}

void DocImpl::afterLoad()
{
    spansValid_ = false;
    phantomsValid_ = false;
    body()->setUndoRedoEnabled(false);
    renderFields();
    body()->setUndoRedoEnabled(true);
    body()->setModified(false);
    selection = QTextCursor(body());
}

bool DocImpl::hasPhantoms()
{
    if (!phantomsValid_) {
        phantoms_ = false;
        for (QTextBlock b = body()->begin(); b.isValid() && !phantoms_; b = b.next())
            phantoms_ = b.blockFormat().property(P_Phantom).toBool();
        phantomsValid_ = true;
    }
    return phantoms_;
}

void DocImpl::syncWindow()
{
    if (auto* w = qobject_cast<WordWindow*>(window.data()))
        w->syncFromModel();
}

// ---------------------------------------------------------------- helpers

namespace {

std::shared_ptr<DocImpl> Live(const std::weak_ptr<DocImpl>& w)
{
    auto d = w.lock();
    return d && !d->closed ? d : nullptr;
}

std::shared_ptr<DocImpl> LiveOf(const std::shared_ptr<RangeData>& r)
{
    if (!r)
        return nullptr;
    auto d = Live(r->doc);
    return d && !r->start.isNull() ? d : nullptr;
}

int StartOf(const RangeData& r)
{
    return r.start.position();
}
int EndOf(const std::shared_ptr<DocImpl>& d, const RangeData& r)
{
    return r.toEnd ? d->storyEnd() : std::max(r.start.position(), r.end.position());
}

void SetSpan(const std::shared_ptr<DocImpl>& d, RangeData& r, int start, int end)
{
    const int story = d->storyEnd();
    start = std::clamp(start, 0, story - 1);
    end = std::clamp(end, start, story);
    r.toEnd = end >= story && end > start;
    r.set(d->body(), start, std::min(end, story - 1));
}

// Applies a char format change to every character of the range (to the insertion point's
// format when the range is empty).
void MergeChars(const std::shared_ptr<RangeData>& r, const std::function<void(QTextCharFormat&)>& change)
{
    auto d = LiveOf(r);
    if (!d)
        return;
    if (r->isSelection)
        r->set(d->body(), d->selection.selectionStart(), d->selection.selectionEnd());
    if (StartOf(*r) >= EndOf(d, *r)) {
        // An empty selection sets the format of what is typed there next.
        if (r->isSelection) {
            QTextCharFormat f = d->selection.charFormat();
            change(f);
            d->selection.setCharFormat(f);
        }
        return;
    }
    d->edit([&] {
        const int s = StartOf(*r), e = std::min(EndOf(d, *r), d->storyEnd() - 1);
        // Fragment by fragment, so that each keeps its own field and object properties.
        QTextBlock b = d->body()->findBlock(s);
        std::vector<std::pair<int, int>> spans;
        for (; b.isValid() && b.position() <= e; b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fr = it.fragment();
                const int fs = std::max(s, fr.position()), fe = std::min(e, fr.position() + fr.length());
                if (fs < fe)
                    spans.push_back({fs, fe});
            }
        for (const auto& [fs, fe] : spans) {
            QTextCursor c(d->body());
            c.setPosition(fs);
            c.setPosition(fe, QTextCursor::KeepAnchor);
            QTextCursor at(d->body());
            at.setPosition(fs + 1);
            QTextCharFormat f = at.charFormat();
            change(f);
            c.setCharFormat(f);
        }
        return true;
    });
}

// The value of a char property over the range, or wdUndefined when it is mixed.
template <class T> QVariant Uniform(const std::shared_ptr<RangeData>& r, T get)
{
    auto d = LiveOf(r);
    if (!d)
        return {};
    if (r->isSelection)
        r->set(d->body(), d->selection.selectionStart(), d->selection.selectionEnd());
    const int s = StartOf(*r), e = std::min(EndOf(d, *r), d->storyEnd() - 1);
    if (s >= e)
        return get(r->isSelection ? d->selection.charFormat() : d->formatAt(s));
    QVariant value;
    bool first = true;
    for (QTextBlock b = d->body()->findBlock(s); b.isValid() && b.position() <= e; b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() + fr.length() <= s || fr.position() >= e)
                continue;
            const QVariant v = get(fr.charFormat());
            if (first) {
                value = v;
                first = false;
            } else if (v != value) {
                return wdUndefined;
            }
        }
    }
    return first ? get(d->formatAt(s)) : value;
}

void MergeBlocks(const std::shared_ptr<RangeData>& r, const std::function<void(QTextBlockFormat&)>& change)
{
    auto d = LiveOf(r);
    if (!d)
        return;
    d->edit([&] {
        const int s = StartOf(*r), e = std::max(s, std::min(EndOf(d, *r), d->storyEnd()) - 1);
        for (QTextBlock b = d->body()->findBlock(s); b.isValid() && b.position() <= e; b = b.next()) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            change(f);
            c.setBlockFormat(f);
        }
        return true;
    });
}

QTextBlockFormat FirstBlock(const std::shared_ptr<RangeData>& r)
{
    auto d = LiveOf(r);
    return d ? d->body()->findBlock(StartOf(*r)).blockFormat() : QTextBlockFormat();
}

int Bool(bool b)
{
    return b ? True : False;
}

} // namespace

// ---------------------------------------------------------------- Font

#define FONT_BOOL(Name, getExpr, setStmt)                                                                    \
    int Font::Name() const                                                                                   \
    {                                                                                                        \
        const QVariant v = Uniform(r_, [](const QTextCharFormat& f) { return QVariant(Bool(getExpr)); });    \
        return v.isValid() ? v.toInt() : wdUndefined;                                                        \
    }                                                                                                        \
    void Font::Name(int v)                                                                                   \
    {                                                                                                        \
        MergeChars(r_, [&](QTextCharFormat& f) {                                                             \
            const bool on = v == wdToggle ? !(getExpr) : v != 0;                                             \
            setStmt;                                                                                         \
        });                                                                                                  \
    }

FONT_BOOL(Bold, f.fontWeight() >= QFont::DemiBold, f.setFontWeight(on ? QFont::Bold : QFont::Normal))
FONT_BOOL(Italic, f.fontItalic(), f.setFontItalic(on))
FONT_BOOL(Hidden, f.property(P_Hidden).toBool(),
          on ? f.setProperty(P_Hidden, true) : f.clearProperty(P_Hidden))
FONT_BOOL(Superscript, f.verticalAlignment() == QTextCharFormat::AlignSuperScript,
          f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal))
FONT_BOOL(Subscript, f.verticalAlignment() == QTextCharFormat::AlignSubScript,
          f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal))
#undef FONT_BOOL

int Font::Underline() const
{
    const QVariant v = Uniform(r_, [](const QTextCharFormat& f) {
        const QString u = f.property(P_Underline).toString();
        if (u.isEmpty())
            return QVariant(f.fontUnderline() ? int(wdUnderlineSingle) : int(wdUnderlineNone));
        return QVariant(u == "none" ? 0 : u == "double" ? int(wdUnderlineDouble) : int(wdUnderlineSingle));
    });
    return v.isValid() ? v.toInt() : wdUndefined;
}

void Font::Underline(int v)
{
    MergeChars(r_, [&](QTextCharFormat& f) {
        f.setFontUnderline(v != wdUnderlineNone);
        f.setProperty(P_Underline, v == wdUnderlineNone     ? QStringLiteral("none")
                                   : v == wdUnderlineDouble ? QStringLiteral("double")
                                                            : QStringLiteral("single"));
    });
}

double Font::Size() const
{
    const QVariant v = Uniform(r_, [this](const QTextCharFormat& f) {
        if (f.hasProperty(QTextFormat::FontPointSize))
            return QVariant(f.fontPointSize());
        auto d = LiveOf(r_);
        return QVariant(d ? d->body()->defaultFont().pointSizeF() : 10.5);
    });
    return v.isValid() ? v.toDouble() : wdUndefined;
}

void Font::Size(double v)
{
    if (v < 1 || v > 1638)
        return;
    MergeChars(r_, [&](QTextCharFormat& f) { f.setFontPointSize(v); });
}

QString Font::NameAscii() const
{
    const QVariant v =
        Uniform(r_, [](const QTextCharFormat& f) { return QVariant(f.property(P_AsciiFont).toString()); });
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void Font::NameAscii(const QString& v)
{
    MergeChars(r_, [&](QTextCharFormat& f) {
        f.setProperty(P_AsciiFont, v);
        f.setProperty(P_HAnsiFont, v);
        f.clearProperty(P_RFontsExtra);
        QStringList fam = {v};
        if (f.hasProperty(P_EastAsiaFont))
            fam << f.property(P_EastAsiaFont).toString();
        f.setFontFamilies(fam);
    });
}

QString Font::Name() const
{
    return NameAscii();
}
void Font::Name(const QString& v)
{
    NameAscii(v);
}

QString Font::NameFarEast() const
{
    const QVariant v =
        Uniform(r_, [](const QTextCharFormat& f) { return QVariant(f.property(P_EastAsiaFont).toString()); });
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void Font::NameFarEast(const QString& v)
{
    MergeChars(r_, [&](QTextCharFormat& f) {
        f.setProperty(P_EastAsiaFont, v);
        f.clearProperty(P_RFontsExtra);
        QStringList fam;
        if (f.hasProperty(P_AsciiFont))
            fam << f.property(P_AsciiFont).toString();
        fam << v;
        f.setFontFamilies(fam);
    });
}

int Font::Color() const
{
    const QVariant v = Uniform(r_, [](const QTextCharFormat& f) {
        if (!f.hasProperty(QTextFormat::ForegroundBrush))
            return QVariant(-16777216); // wdColorAutomatic
        const QColor c = f.foreground().color();
        return QVariant(c.red() | (c.green() << 8) | (c.blue() << 16));
    });
    return v.isValid() ? v.toInt() : wdUndefined;
}

void Font::Color(int v)
{
    MergeChars(r_, [&](QTextCharFormat& f) {
        if (v == -16777216) {
            f.clearForeground();
            f.setProperty(P_Color, QStringLiteral("auto"));
            return;
        }
        const QColor c(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
        f.setForeground(c);
        f.setProperty(P_Color, QString::asprintf("%02X%02X%02X", c.red(), c.green(), c.blue()));
    });
}

int Font::Position() const
{
    const QVariant v =
        Uniform(r_, [](const QTextCharFormat& f) { return QVariant(f.property(P_Position).toInt() / 2); });
    return v.isValid() ? v.toInt() : wdUndefined;
}

void Font::Position(int v)
{
    MergeChars(r_, [&](QTextCharFormat& f) { f.setProperty(P_Position, v * 2); });
}

// ---------------------------------------------------------------- ParagraphFormat

int ParagraphFormat::Alignment() const
{
    const QTextBlockFormat f = FirstBlock(r_);
    if (f.property(P_Jc).toString() == "distribute")
        return wdAlignParagraphDistribute;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (!f.hasProperty(QTextFormat::BlockAlignment))
        return wdAlignParagraphJustify; // the Normal style of new documents
    return a == Qt::AlignHCenter   ? wdAlignParagraphCenter
           : a == Qt::AlignRight   ? wdAlignParagraphRight
           : a == Qt::AlignJustify ? wdAlignParagraphJustify
                                   : wdAlignParagraphLeft;
}

void ParagraphFormat::Alignment(int v)
{
    MergeBlocks(r_, [&](QTextBlockFormat& f) {
        static const char* jc[] = {"left", "center", "right", "both", "distribute"};
        if (v < 0 || v > 4)
            return;
        f.setProperty(P_Jc, QString::fromLatin1(jc[v]));
        f.setAlignment(AlignmentOfJc(QString::fromLatin1(jc[v])));
    });
}

#define PARA_DOUBLE(Name, getExpr, setStmt)                                                                  \
    double ParagraphFormat::Name() const                                                                     \
    {                                                                                                        \
        const QTextBlockFormat f = FirstBlock(r_);                                                           \
        return getExpr;                                                                                      \
    }                                                                                                        \
    void ParagraphFormat::Name(double v)                                                                     \
    {                                                                                                        \
        MergeBlocks(r_, [&](QTextBlockFormat& f) { setStmt; });                                              \
    }

PARA_DOUBLE(LeftIndent, f.leftMargin(), (f.setLeftMargin(v), f.clearProperty(P_LeftChars)))
PARA_DOUBLE(RightIndent, f.rightMargin(), (f.setRightMargin(v), f.clearProperty(P_RightChars)))
PARA_DOUBLE(FirstLineIndent, f.textIndent(),
            (f.setTextIndent(v), f.clearProperty(P_FirstLineChars), f.clearProperty(P_HangingChars)))
PARA_DOUBLE(SpaceBefore, f.topMargin(), (f.setTopMargin(v), f.clearProperty(P_BeforeLines)))
PARA_DOUBLE(SpaceAfter, f.bottomMargin(), (f.setBottomMargin(v), f.clearProperty(P_AfterLines)))
PARA_DOUBLE(CharacterUnitFirstLineIndent,
            f.hasProperty(P_HangingChars) ? -f.property(P_HangingChars).toInt() / 100.0
                                          : f.property(P_FirstLineChars).toInt() / 100.0,
            (v < 0 ? (f.setProperty(P_HangingChars, qRound(-v * 100)), f.clearProperty(P_FirstLineChars))
                   : (f.setProperty(P_FirstLineChars, qRound(v * 100)), f.clearProperty(P_HangingChars)),
             ApplyCharIndents(f)))
#undef PARA_DOUBLE

int ParagraphFormat::LineSpacingRule() const
{
    const QTextBlockFormat f = FirstBlock(r_);
    if (!f.hasProperty(QTextFormat::LineHeight))
        return wdLineSpaceSingle;
    switch (f.lineHeightType()) {
    case QTextBlockFormat::FixedHeight:
        return wdLineSpaceExactly;
    case QTextBlockFormat::MinimumHeight:
        return wdLineSpaceAtLeast;
    case QTextBlockFormat::ProportionalHeight:
        return f.lineHeight() == 100   ? wdLineSpaceSingle
               : f.lineHeight() == 150 ? wdLineSpace1pt5
               : f.lineHeight() == 200 ? wdLineSpaceDouble
                                       : wdLineSpaceMultiple;
    default:
        return wdLineSpaceSingle;
    }
}

void ParagraphFormat::LineSpacingRule(int v)
{
    MergeBlocks(r_, [&](QTextBlockFormat& f) {
        f.clearProperty(P_Line);
        f.clearProperty(P_LineRule);
        switch (v) {
        case wdLineSpaceSingle:
            f.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            break;
        case wdLineSpace1pt5:
            f.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
            break;
        case wdLineSpaceDouble:
            f.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
            break;
        case wdLineSpaceAtLeast:
            f.setLineHeight(std::max(1.0, f.lineHeight()), QTextBlockFormat::MinimumHeight);
            break;
        case wdLineSpaceExactly:
            f.setLineHeight(std::max(1.0, f.lineHeight()), QTextBlockFormat::FixedHeight);
            break;
        default:
            break;
        }
    });
}

double ParagraphFormat::LineSpacing() const
{
    const QTextBlockFormat f = FirstBlock(r_);
    if (!f.hasProperty(QTextFormat::LineHeight))
        return 12;
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        return f.lineHeight() * 12 / 100; // Word gives multiples in lines of 12 points
    return f.lineHeight();
}

void ParagraphFormat::LineSpacing(double v)
{
    MergeBlocks(r_, [&](QTextBlockFormat& f) {
        f.clearProperty(P_Line);
        f.clearProperty(P_LineRule);
        if (f.lineHeightType() == QTextBlockFormat::FixedHeight ||
            f.lineHeightType() == QTextBlockFormat::MinimumHeight)
            f.setLineHeight(v, f.lineHeightType());
        else
            f.setLineHeight(v * 100 / 12, QTextBlockFormat::ProportionalHeight);
    });
}

// ---------------------------------------------------------------- Range

bool Range::IsNull() const
{
    return !LiveOf(r_);
}
int Range::Start() const
{
    return LiveOf(r_) ? StartOf(*r_) : 0;
}
int Range::End() const
{
    auto d = LiveOf(r_);
    return d ? EndOf(d, *r_) : 0;
}
void Range::Start(int v)
{
    SetRange(v, std::max(v, End()));
}
void Range::End(int v)
{
    SetRange(std::min(Start(), v), v);
}

bool Range::SetRange(int s, int e)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    SetSpan(d, *r_, std::min(s, e), std::max(s, e));
    return true;
}

QString Range::Text() const
{
    auto d = LiveOf(r_);
    return d ? d->text(StartOf(*r_), EndOf(d, *r_)) : QString();
}

bool Range::Text(const QString& v)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = StartOf(*r_);
        int e = EndOf(d, *r_);
        // The last paragraph mark stays.
        e = std::min(e, d->storyEnd() - 1);
        const QTextCharFormat f = DocImpl::PlainFormat(d->formatAt(s + (e > s ? 1 : 0)));
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        DocImpl::InsertWordText(c, v, f);
        SetSpan(d, *r_, s, c.position());
        return true;
    });
}

bool Range::InsertBefore(const QString& text)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = StartOf(*r_), e = EndOf(d, *r_);
        const int before = d->storyEnd();
        QTextCursor c(d->body());
        c.setPosition(s);
        DocImpl::InsertWordText(c, text, DocImpl::PlainFormat(d->formatAt(s + (e > s ? 1 : 0))));
        SetSpan(d, *r_, s, e + d->storyEnd() - before);
        return true;
    });
}

bool Range::InsertAfter(const QString& text)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = StartOf(*r_);
        const int e = std::min(EndOf(d, *r_), d->storyEnd() - 1);
        QTextCursor c(d->body());
        c.setPosition(e);
        DocImpl::InsertWordText(c, text, DocImpl::PlainFormat(d->formatAt(e)));
        SetSpan(d, *r_, s, r_->toEnd ? d->storyEnd() : c.position());
        return true;
    });
}

bool Range::InsertParagraphAfter()
{
    return InsertAfter(QStringLiteral("\r"));
}
bool Range::InsertParagraphBefore()
{
    return InsertBefore(QStringLiteral("\r"));
}

bool Range::Delete()
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    return d->edit([&] {
        const int s = StartOf(*r_), e = std::min(EndOf(d, *r_), d->storyEnd() - 1);
        if (s >= e)
            return false;
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        SetSpan(d, *r_, s, s);
        return true;
    });
}

bool Range::Collapse(int dir)
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    const int p = dir == wdCollapseStart ? StartOf(*r_) : std::min(EndOf(d, *r_), d->storyEnd() - 1);
    SetSpan(d, *r_, p, p);
    return true;
}

bool Range::Select()
{
    auto d = LiveOf(r_);
    if (!d)
        return false;
    d->selection.setPosition(StartOf(*r_));
    d->selection.setPosition(std::min(EndOf(d, *r_), d->storyEnd() - 1), QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

word::Font Range::Font() const
{
    return word::Font(r_);
}
word::ParagraphFormat Range::ParagraphFormat() const
{
    return word::ParagraphFormat(r_);
}
word::Fields Range::Fields() const
{
    auto d = LiveOf(r_);
    return d ? word::Fields(d, StartOf(*r_), EndOf(d, *r_)) : word::Fields();
}
word::Paragraphs Range::Paragraphs() const
{
    auto d = LiveOf(r_);
    return d ? word::Paragraphs(d, StartOf(*r_), EndOf(d, *r_)) : word::Paragraphs();
}
word::Document Range::Document() const
{
    return word::Document(r_ ? r_->doc : std::weak_ptr<DocImpl>());
}

// ---------------------------------------------------------------- Paragraphs

namespace {

std::vector<QTextBlock> BlocksIn(const std::shared_ptr<DocImpl>& d, int start, int end)
{
    std::vector<QTextBlock> out;
    if (end < 0)
        end = d->storyEnd();
    for (QTextBlock b = d->body()->findBlock(start); b.isValid(); b = b.next()) {
        const int bs = b.position(), be = bs + b.length();
        if (bs >= end && !(start == end && bs == start))
            break;
        if (b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1)
            continue;
        if (be > start || (start == end && bs <= start))
            out.push_back(b);
        if (start == end)
            break;
    }
    return out;
}

} // namespace

int Paragraphs::Count() const
{
    auto d = Live(d_);
    if (!d)
        return 0;
    if (start_ == 0 && end_ < 0 && !d->hasPhantoms())
        return d->body()->blockCount();
    if (start_ == 0 && end_ < 0) {
        int n = 0;
        for (QTextBlock b = d->body()->begin(); b.isValid(); b = b.next())
            if (!(b.blockFormat().property(P_Phantom).toBool() && b.length() <= 1))
                ++n;
        return n;
    }
    return int(BlocksIn(d, start_, end_).size());
}

Paragraph Paragraphs::Item(int index) const
{
    auto d = Live(d_);
    if (!d || index < 1)
        return {};
    if (start_ == 0 && end_ < 0 && !d->hasPhantoms()) {
        const QTextBlock b = d->body()->findBlockByNumber(index - 1);
        if (!b.isValid())
            return {};
        return Paragraph(d->range(b.position(), b.position() + b.length()));
    }
    const std::vector<QTextBlock> blocks = BlocksIn(d, start_, end_);
    if (index > int(blocks.size()))
        return {};
    const QTextBlock b = blocks[size_t(index - 1)];
    return Paragraph(d->range(b.position(), b.position() + b.length()));
}

std::vector<Paragraph> Paragraphs::all() const
{
    std::vector<Paragraph> out;
    auto d = Live(d_);
    if (!d)
        return out;
    for (const QTextBlock& b : BlocksIn(d, start_, end_))
        out.emplace_back(d->range(b.position(), b.position() + b.length()));
    return out;
}

bool Paragraph::IsNull() const
{
    return !LiveOf(r_);
}

word::Range Paragraph::Range() const
{
    // The paragraph as it stands now: from its first character through its mark.
    auto d = LiveOf(r_);
    if (!d)
        return {};
    const QTextBlock b = d->body()->findBlock(StartOf(*r_));
    return word::Range(d->range(b.position(), b.position() + b.length()));
}

word::ParagraphFormat Paragraph::Format() const
{
    return Range().ParagraphFormat();
}

// ---------------------------------------------------------------- Fields

bool Field::IsNull() const
{
    auto d = Live(d_);
    if (!d)
        return true;
    for (const FieldSpan& s : d->fieldSpans())
        if (s.id == id_)
            return false;
    return true;
}

static const FieldSpan* SpanOf(const std::shared_ptr<DocImpl>& d, int id)
{
    if (!d)
        return nullptr;
    for (const FieldSpan& s : d->fieldSpans())
        if (s.id == id)
            return &s;
    return nullptr;
}

int Field::Type() const
{
    const FieldSpan* s = SpanOf(Live(d_), id_);
    return s ? FieldTypeOfCode(s->code) : wdFieldEmpty;
}

QString Field::Code() const
{
    const FieldSpan* s = SpanOf(Live(d_), id_);
    return s ? ' ' + s->code + ' ' : QString();
}

word::Range Field::Result() const
{
    auto d = Live(d_);
    const FieldSpan* s = SpanOf(d, id_);
    return s ? word::Range(d->range(s->start, s->end)) : word::Range();
}

bool Field::Select()
{
    auto d = Live(d_);
    const FieldSpan* s = SpanOf(d, id_);
    if (!s)
        return false;
    d->selection.setPosition(s->start);
    d->selection.setPosition(s->end, QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool Field::Delete()
{
    auto d = Live(d_);
    const FieldSpan* s = SpanOf(d, id_);
    if (!s)
        return false;
    const int start = s->start, end = s->end;
    return d->edit([&] {
        QTextCursor c(d->body());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        return true;
    });
}

bool Field::Update()
{
    auto d = Live(d_);
    if (!SpanOf(d, id_))
        return false;
    return d->edit([] { return true; });
}

const std::vector<Field>& Fields::items_() const
{
    cache_ = all();
    return cache_;
}

std::vector<Field> Fields::all() const
{
    std::vector<Field> out;
    auto d = Live(d_);
    if (!d)
        return out;
    d->ensureRendered();
    const int end = end_ < 0 ? d->storyEnd() : end_;
    for (const FieldSpan& s : d->fieldSpans())
        if (s.end > start_ && s.start < end)
            out.emplace_back(d, s.id);
    return out;
}

int Fields::Count() const
{
    return int(all().size());
}

Field Fields::Item(int index) const
{
    const std::vector<Field> f = all();
    return index >= 1 && index <= int(f.size()) ? f[size_t(index - 1)] : Field();
}

static QString KeywordOf(int type)
{
    switch (type) {
    case wdFieldAutoNum:
        return "AUTONUM";
    case wdFieldAutoNumLegal:
        return "AUTONUMLGL";
    case wdFieldListNum:
        return "LISTNUM";
    case wdFieldFormula:
        return "EQ";
    case wdFieldPage:
        return "PAGE";
    case wdFieldNumPages:
        return "NUMPAGES";
    case wdFieldDate:
        return "DATE";
    case wdFieldTime:
        return "TIME";
    case wdFieldRef:
        return "REF";
    case wdFieldSequence:
        return "SEQ";
    case wdFieldHyperlink:
        return "HYPERLINK";
    case wdFieldPageRef:
        return "PAGEREF";
    case wdFieldTOC:
        return "TOC";
    default:
        return {};
    }
}

Field Fields::Add(const word::Range& range, int type, const QString& text, bool preserve)
{
    auto r = range.data();
    auto d = LiveOf(r);
    if (!d || d != Live(d_))
        return {};
    QString code = text.trimmed();
    if (type != wdFieldEmpty) {
        const QString kw = KeywordOf(type);
        if (kw.isEmpty())
            return {};
        code = code.isEmpty() ? kw : kw + ' ' + code;
    }
    if (code.isEmpty())
        return {};
    if (preserve && !code.contains("MERGEFORMAT"))
        code += QStringLiteral(" \\* MERGEFORMAT");
    int id = 0;
    d->edit([&] {
        const int s = StartOf(*r), e = std::min(EndOf(d, *r), d->storyEnd() - 1);
        QTextCharFormat f = DocImpl::PlainFormat(d->formatAt(s));
        QTextCursor c(d->body());
        c.setPosition(s);
        c.setPosition(e, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        id = d->model.newFieldId();
        f.setProperty(P_FieldId, id);
        f.setProperty(P_FieldCode, code);
        f.setProperty(P_FieldEmpty, true);
        c.insertText(QString(QChar(0x200B)), f);
        // The range now ends after the field.
        SetSpan(d, *r, c.position(), c.position());
        return true;
    });
    return Field(d, id);
}

bool Fields::Update()
{
    auto d = Live(d_);
    return d && d->edit([] { return true; });
}

// ---------------------------------------------------------------- View and Window

bool View::ShowHiddenText() const
{
    auto d = Live(d_);
    return d && d->model.view.showHidden;
}

void View::ShowHiddenText(bool v)
{
    if (auto d = Live(d_)) {
        d->model.view.showHidden = v;
        d->syncWindow();
    }
}

bool View::ShowAll() const
{
    return ShowHiddenText();
}
void View::ShowAll(bool v)
{
    ShowHiddenText(v);
}

int View::Type() const
{
    auto d = Live(d_);
    return d ? d->model.view.viewType : wdPrintView;
}

void View::Type(int v)
{
    if (auto d = Live(d_))
        d->model.view.viewType = v;
}

int View::Zoom() const
{
    auto d = Live(d_);
    return d ? d->model.view.zoom : 100;
}

void View::Zoom(int v)
{
    if (auto d = Live(d_)) {
        d->model.view.zoom = std::clamp(v, 10, 500);
        d->syncWindow();
    }
}

bool View::FullScreen() const
{
    auto d = Live(d_);
    return d && d->model.view.fullScreen;
}

void View::FullScreen(bool v)
{
    if (auto d = Live(d_)) {
        d->model.view.fullScreen = v;
        d->syncWindow();
    }
}

bool Window::IsNull() const
{
    return !Live(d_);
}

bool Window::Visible() const
{
    auto d = Live(d_);
    return d && d->window && d->window->isVisible();
}

void Window::Visible(bool v)
{
    if (auto d = Live(d_))
        ShowDocumentWindow(d, v);
}

QString Window::Caption() const
{
    auto d = Live(d_);
    return d ? d->name() + QStringLiteral(" - Microsoft Word") : QString();
}

bool Window::Activate()
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (auto a = d->app.lock())
        a->activate(d);
    if (d->window)
        d->window->activateWindow();
    return true;
}

View Window::View() const
{
    return word::View(d_);
}

int Window::WindowState() const
{
    auto d = Live(d_);
    if (!d || !d->window)
        return wdWindowStateNormal;
    const Qt::WindowStates s = d->window->windowState();
    return s & Qt::WindowMaximized   ? wdWindowStateMaximize
           : s & Qt::WindowMinimized ? wdWindowStateMinimize
                                     : wdWindowStateNormal;
}

void Window::WindowState(int v)
{
    auto d = Live(d_);
    if (!d || !d->window)
        return;
    d->window->setWindowState(v == wdWindowStateMaximize   ? Qt::WindowMaximized
                              : v == wdWindowStateMinimize ? Qt::WindowMinimized
                                                           : Qt::WindowNoState);
}

// ---------------------------------------------------------------- Selection

bool Selection::IsNull() const
{
    return !Live(d_);
}
int Selection::Start() const
{
    auto d = Live(d_);
    return d ? d->selection.selectionStart() : 0;
}
int Selection::End() const
{
    auto d = Live(d_);
    return d ? d->selection.selectionEnd() : 0;
}

word::Range Selection::Range() const
{
    auto d = Live(d_);
    return d ? word::Range(d->range(Start(), End())) : word::Range();
}

QString Selection::Text() const
{
    return Range().Text();
}

bool Selection::Text(const QString& v)
{
    word::Range r = Range();
    if (!r.Text(v))
        return false;
    return SetRange(r.Start(), r.End());
}

bool Selection::TypeText(const QString& text)
{
    auto d = Live(d_);
    if (!d)
        return false;
    return d->edit([&] {
        QTextCursor& c = d->selection;
        const QTextCharFormat f = DocImpl::PlainFormat(c.charFormat());
        if (c.hasSelection())
            c.removeSelectedText();
        DocImpl::InsertWordText(c, text, f);
        d->syncWindow();
        return true;
    });
}

bool Selection::TypeParagraph()
{
    return TypeText(QStringLiteral("\r"));
}

bool Selection::SetRange(int s, int e)
{
    auto d = Live(d_);
    if (!d)
        return false;
    const int last = d->storyEnd() - 1;
    d->selection.setPosition(std::clamp(std::min(s, e), 0, last));
    d->selection.setPosition(std::clamp(std::max(s, e), 0, last), QTextCursor::KeepAnchor);
    d->syncWindow();
    return true;
}

bool Selection::Collapse(int dir)
{
    const int p = dir == wdCollapseStart ? Start() : End();
    return SetRange(p, p);
}

bool Selection::WholeStory()
{
    auto d = Live(d_);
    return d && SetRange(0, d->storyEnd());
}

namespace {

// Word's word classes: Han characters, letters and digits, spaces, each other mark alone.
int CharClass(QChar c)
{
    if (c.isSpace() && c != QChar::ParagraphSeparator)
        return 0;
    const uint u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF))
        return 1;
    if (c.isLetterOrNumber())
        return 2;
    return 3;
}

// The end of the word that begins at pos (with the spaces that follow it).
int NextWordEnd(QTextDocument* doc, int pos, int last)
{
    if (pos >= last)
        return last;
    const QChar first = doc->characterAt(pos);
    if (first == QChar::ParagraphSeparator)
        return pos + 1;
    const int cls = CharClass(first);
    int p = pos + 1;
    if (cls == 1 || cls == 2)
        while (p < last && CharClass(doc->characterAt(p)) == cls)
            ++p;
    while (p < last && CharClass(doc->characterAt(p)) == 0)
        ++p;
    return p;
}

int PrevWordStart(QTextDocument* doc, int pos)
{
    if (pos <= 0)
        return 0;
    int p = pos - 1;
    while (p > 0 && CharClass(doc->characterAt(p)) == 0 && doc->characterAt(p) != QChar::ParagraphSeparator)
        --p;
    const QChar c = doc->characterAt(p);
    if (c == QChar::ParagraphSeparator)
        return p;
    const int cls = CharClass(c);
    if (cls == 1 || cls == 2)
        while (p > 0 && CharClass(doc->characterAt(p - 1)) == cls)
            --p;
    return p;
}

} // namespace

int Selection::MoveRight(int unit, int count, int extend)
{
    auto d = Live(d_);
    if (!d || count <= 0)
        return 0;
    QTextCursor& c = d->selection;
    const int last = d->storyEnd() - 1;
    int pos = extend == wdExtend ? c.position() : (c.hasSelection() ? c.selectionEnd() : c.position());
    int moved = 0;
    // Without extension, a selection collapses to its end and that counts as the first move.
    if (extend != wdExtend && c.hasSelection()) {
        ++moved;
        --count;
    }
    for (; count > 0 && pos < last; --count, ++moved)
        pos = unit == wdWord ? NextWordEnd(d->body(), pos, last) : pos + 1;
    if (extend == wdExtend)
        c.setPosition(pos, QTextCursor::KeepAnchor);
    else
        c.setPosition(pos);
    d->syncWindow();
    return moved;
}

int Selection::MoveLeft(int unit, int count, int extend)
{
    auto d = Live(d_);
    if (!d || count <= 0)
        return 0;
    QTextCursor& c = d->selection;
    int pos = extend == wdExtend ? c.position() : (c.hasSelection() ? c.selectionStart() : c.position());
    int moved = 0;
    if (extend != wdExtend && c.hasSelection()) {
        ++moved;
        --count;
    }
    for (; count > 0 && pos > 0; --count, ++moved)
        pos = unit == wdWord ? PrevWordStart(d->body(), pos) : pos - 1;
    if (extend == wdExtend)
        c.setPosition(pos, QTextCursor::KeepAnchor);
    else
        c.setPosition(pos);
    d->syncWindow();
    return moved;
}

int Selection::HomeKey(int unit, int extend)
{
    auto d = Live(d_);
    if (!d)
        return 0;
    QTextCursor& c = d->selection;
    const int target = unit == wdStory ? 0 : c.block().position();
    const int moved = c.position() != target;
    c.setPosition(target, extend == wdExtend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    d->syncWindow();
    return moved;
}

int Selection::EndKey(int unit, int extend)
{
    auto d = Live(d_);
    if (!d)
        return 0;
    QTextCursor& c = d->selection;
    const int target = unit == wdStory ? d->storyEnd() - 1 : c.block().position() + c.block().length() - 1;
    const int moved = c.position() != target;
    c.setPosition(target, extend == wdExtend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    d->syncWindow();
    return moved;
}

bool Selection::Delete()
{
    auto d = Live(d_);
    if (!d)
        return false;
    return d->edit([&] {
        QTextCursor& c = d->selection;
        if (!c.hasSelection())
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (!c.hasSelection())
            return false;
        c.removeSelectedText();
        d->syncWindow();
        return true;
    });
}

word::Font Selection::Font() const
{
    // Formatting an empty selection sets the format of what is typed next.
    auto d = Live(d_);
    if (!d)
        return {};
    auto r = std::make_shared<RangeData>();
    r->doc = d;
    r->set(d->body(), d->selection.selectionStart(), d->selection.selectionEnd());
    r->isSelection = true;
    return word::Font(r);
}

word::ParagraphFormat Selection::ParagraphFormat() const
{
    return Range().ParagraphFormat();
}
word::Fields Selection::Fields() const
{
    return Range().Fields();
}
word::Document Selection::Document() const
{
    return word::Document(d_);
}

// ---------------------------------------------------------------- Document

bool Document::IsNull() const
{
    return !Live(d_);
}

QString Document::Name() const
{
    auto d = Live(d_);
    return d ? d->name() : QString();
}

QString Document::FullName() const
{
    auto d = Live(d_);
    return d ? (d->fullName.isEmpty() ? d->untitledName : d->fullName) : QString();
}

QString Document::Path() const
{
    auto d = Live(d_);
    return d && !d->fullName.isEmpty() ? QFileInfo(d->fullName).absolutePath() : QString();
}

bool Document::Saved() const
{
    auto d = Live(d_);
    return d && !d->body()->isModified();
}

void Document::Saved(bool v)
{
    if (auto d = Live(d_))
        d->body()->setModified(!v);
}

bool Document::Activate()
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (auto a = d->app.lock())
        a->activate(d);
    return true;
}

bool Document::SaveAs(const QString& FileName)
{
    auto d = Live(d_);
    if (!d || FileName.isEmpty())
        return false;
    d->ensureRendered();
    QString err;
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (!SaveDocumentFile(path, d->model, &err)) {
        if (auto a = d->app.lock())
            a->setError(err);
        return false;
    }
    if (!d->embedded) {
        d->fullName = path;
        d->body()->setModified(false);
        d->syncWindow();
    }
    return true;
}

bool Document::Save()
{
    auto d = Live(d_);
    if (!d || d->fullName.isEmpty())
        return false;
    return SaveAs(d->fullName);
}

bool Document::Close(int SaveChanges)
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (SaveChanges == wdSaveChanges && d->body()->isModified() && !d->fullName.isEmpty() && !Save())
        return false;
    if (d->embedded) {
        // The pane keeps its object; closing only ends the editing of it.
        ShowDocumentWindow(d, false);
        return true;
    }
    d->closed = true;
    if (d->window)
        d->window->deleteLater();
    if (auto a = d->app.lock())
        a->remove(d);
    return true;
}

word::Paragraphs Document::Paragraphs() const
{
    auto d = Live(d_);
    return d ? word::Paragraphs(d, 0, -1) : word::Paragraphs();
}

word::Range Document::Content() const
{
    auto d = Live(d_);
    return d ? word::Range(d->range(0, d->storyEnd())) : word::Range();
}

word::Range Document::Range(int Start, int End) const
{
    auto d = Live(d_);
    return d ? word::Range(d->range(Start, End)) : word::Range();
}

word::Fields Document::Fields() const
{
    auto d = Live(d_);
    return d ? word::Fields(d, 0, -1) : word::Fields();
}

bool Document::Undo(int Times)
{
    auto d = Live(d_);
    return d && d->undo(Times);
}

bool Document::Redo(int Times)
{
    auto d = Live(d_);
    return d && d->redo(Times);
}

word::Window Document::ActiveWindow() const
{
    return word::Window(d_);
}

// ---------------------------------------------------------------- Documents

int Documents::Count() const
{
    auto a = a_.lock();
    return a && a->Running() ? int(a->docs.size()) : 0;
}

Document Documents::Item(int index) const
{
    auto a = a_.lock();
    if (!a || !a->Running() || index < 1 || index > int(a->docs.size()))
        return {};
    return Document(a->docs[size_t(index - 1)]);
}

Document Documents::Item(const QString& nameOrPath) const
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    const QString full = QFileInfo(nameOrPath).absoluteFilePath();
    for (const auto& d : a->docs)
        if (!d->fullName.isEmpty() && d->fullName == full)
            return Document(d);
    for (const auto& d : a->docs)
        if (d->name().compare(nameOrPath, Qt::CaseInsensitive) == 0)
            return Document(d);
    return {};
}

std::vector<Document> Documents::all() const
{
    std::vector<Document> out;
    if (auto a = a_.lock(); a && a->Running())
        for (const auto& d : a->docs)
            out.emplace_back(d);
    return out;
}

Document Documents::Add(const QString& Template, bool, int, bool Visible)
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    auto d = std::make_shared<DocImpl>();
    d->app = a;
    if (!Template.isEmpty()) {
        QString err;
        if (!LoadDocumentFile(Template, d->model, &err)) {
            a->setError(err);
            return {};
        }
        d->afterLoad();
    }
    d->untitledName = QStringLiteral("文档%1").arg(a->nextUntitled());
    a->docs.push_back(d);
    a->activate(d);
    if (Visible && a->Visible())
        ShowDocumentWindow(d, true);
    return Document(d);
}

Document Documents::Open(const QString& FileName, bool, bool, bool, bool Visible)
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    const QString full = QFileInfo(FileName).absoluteFilePath();
    for (const auto& d : a->docs)
        if (d->fullName == full) {
            a->activate(d);
            return Document(d);
        }
    auto d = std::make_shared<DocImpl>();
    d->app = a;
    QString err;
    if (!LoadDocumentFile(full, d->model, &err)) {
        a->setError(err);
        return {};
    }
    d->afterLoad();
    d->fullName = full;
    a->docs.push_back(d);
    a->activate(d);
    if (Visible && a->Visible())
        ShowDocumentWindow(d, true);
    return Document(d);
}

bool Documents::Close(int SaveChanges)
{
    bool ok = true;
    for (Document& d : all())
        ok &= d.Close(SaveChanges);
    return ok;
}

// ---------------------------------------------------------------- Application

namespace {
std::shared_ptr<Application>& TheApp()
{
    // The program and the engine library may each carry a copy of this code; the application
    // object hangs on the one QCoreApplication so that both find the same one.
    static std::shared_ptr<Application> local;
    QCoreApplication* qapp = QCoreApplication::instance();
    if (!qapp)
        return local;
    const QVariant v = qapp->property("qb.word.application");
    if (v.isValid())
        return *reinterpret_cast<std::shared_ptr<Application>*>(v.value<quintptr>());
    auto* slot = new std::shared_ptr<Application>();
    qapp->setProperty("qb.word.application", QVariant::fromValue(quintptr(slot)));
    return *slot;
}
} // namespace

std::shared_ptr<Application> Application::GetObject()
{
    return TheApp();
}

std::shared_ptr<Application> Application::Instance()
{
    if (!TheApp()) {
        struct Make : Application
        {
        };
        TheApp() = std::make_shared<Make>();
    }
    return TheApp();
}

word::Documents Application::Documents()
{
    return word::Documents(weak_from_this());
}

word::Document Application::ActiveDocument() const
{
    auto d = active.lock();
    return d && !d->closed && running_ ? word::Document(d) : word::Document();
}

word::Selection Application::Selection() const
{
    auto d = active.lock();
    return d && !d->closed && running_ ? word::Selection(d) : word::Selection();
}

void Application::Visible(bool v)
{
    if (!running_)
        return;
    visible_ = v;
    for (const auto& d : docs)
        ShowDocumentWindow(d, v);
}

void Application::WindowState(int v)
{
    windowState_ = v;
    if (auto d = active.lock())
        word::Window(d).WindowState(v);
}

void Application::activate(const std::shared_ptr<DocImpl>& d)
{
    active = d;
}

void Application::remove(const std::shared_ptr<DocImpl>& d)
{
    docs.erase(std::remove(docs.begin(), docs.end(), d), docs.end());
    if (active.lock() == d)
        active = docs.empty() ? std::weak_ptr<DocImpl>() : std::weak_ptr<DocImpl>(docs.back());
}

bool Application::Quit(int SaveChanges)
{
    if (!running_)
        return false;
    bool ok = true;
    for (const auto& d : std::vector<std::shared_ptr<DocImpl>>(docs))
        ok &= word::Document(d).Close(SaveChanges == wdSaveChanges ? wdSaveChanges : wdDoNotSaveChanges);
    docs.clear();
    running_ = false;
    if (TheApp().get() == this) {
        // Callers may still hold a plain pointer to it: it stays, ended, and every call fails.
        static std::vector<std::shared_ptr<Application>> ended;
        ended.push_back(TheApp());
        TheApp().reset();
    }
    return ok;
}

} // namespace word
