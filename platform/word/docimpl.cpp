#include "platform/word/docimpl.h"
#include "platform/word/application.h"
#include "platform/word/docx.h"
#include "platform/word/view.h"
#include "platform/word/xmlutil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <map>

namespace word {

// ---------------------------------------------------------------- DocImpl

DocImpl::DocImpl()
{
    model.makeEmpty();
    model.numberOnRead = true; // every load is followed by afterLoad, which renders the fields
    selection = QTextCursor(body());
    // Undo and redo add no command: the numbers they bring back are the ones of that state.
    QObject::connect(body(), &QTextDocument::undoCommandAdded, &ctx, [this] {
        if (!editDepth_ && !rendering_)
            ++generation_;
        scheduleRender();
    });
    // Only a document with a layout emits this; the object model's own edits check the fields
    // themselves.
    QObject::connect(body(), &QTextDocument::contentsChange, &ctx, [this](int, int, int) {
        if (!editDepth_ && !rendering_) {
            cacheValid_ = false;
            ++generation_;
        }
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
    for (int p :
         {int(P_FieldId), int(P_FieldCode), int(P_FieldSimple), int(P_FieldEmpty), int(P_ObjKind),
          int(P_ObjXml), int(P_ObjId), int(P_ObjText), int(P_AltXml), int(P_AltChoice), int(P_LeadXml),
          int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
          int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality), int(QTextFormat::ObjectIndex)})
        f.clearProperty(p);
    // Middle, top and bottom place an object in its line; text is only raised or lowered.
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
    case QTextCharFormat::AlignTop:
    case QTextCharFormat::AlignBottom:
    case QTextCharFormat::AlignBaseline:
        f.clearProperty(QTextFormat::TextVerticalAlignment);
        break;
    default:
        break;
    }
    return f;
}

QTextCharFormat DocImpl::formatAt(int pos)
{
    QTextCursor c(body());
    c.setPosition(std::clamp(pos, 0, storyEnd() - 1));
    return c.charFormat();
}

QTextCharFormat DocImpl::formatOfCharAt(int pos)
{
    QTextCursor c(body());
    c.setPosition(std::clamp(pos, 0, storyEnd() - 1));
    if (!c.atBlockEnd())
        c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

QTextCharFormat DocImpl::objectAt(int pos)
{
    if (pos < 0 || pos >= storyEnd() - 1 || body()->characterAt(pos) != QChar::ObjectReplacementCharacter)
        return {};
    QTextCursor c(body());
    c.setPosition(pos + 1);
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
    // Whether a format's text is left out, by format index, asked once per call.
    enum : char { Unknown, Keep, Skip };
    std::vector<char> kindOf;
    QTextBlock b = body()->findBlock(start);
    for (; b.isValid(); b = b.next()) {
        // Fragments follow each other from the block's start: their positions are counted
        // rather than asked for, each of which would walk the fragment tree.
        const int bs = b.position();
        if (bs >= end)
            break;
        const int be = bs + b.length() - 1; // the paragraph mark
        if (b.length() <= 1 && b.blockFormat().property(P_Phantom).toBool())
            continue;
        int fs = bs;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int from = fs, fe = fs + fr.length();
            fs = fe;
            if (fe <= start || from >= end)
                continue;
            const int index = fr.charFormatIndex();
            if (size_t(index) >= kindOf.size())
                kindOf.resize(size_t(index) + 1, Unknown);
            char& kind = kindOf[size_t(index)];
            if (kind == Unknown) {
                const QTextCharFormat f = fr.charFormat();
                kind = (!hidden && f.property(P_Hidden).toBool()) || f.property(P_FieldEmpty).toBool() ? Skip
                                                                                                       : Keep;
            }
            if (kind == Skip)
                continue;
            const QString t = fr.text();
            const int lo = std::max(start, from), hi = std::min(end, fe);
            if (!t.contains(QChar::ObjectReplacementCharacter) && !t.contains(QChar::LineSeparator)) {
                out += QStringView(t).mid(lo - from, hi - lo);
                continue;
            }
            const QTextCharFormat f = fr.charFormat();
            const int objKind = f.property(P_ObjKind).toInt();
            for (int i = lo; i < hi; ++i) {
                const QChar ch = t[i - from];
                if (ch == QChar::ObjectReplacementCharacter) {
                    if (objKind == Obj_Break)
                        out += f.property(P_ObjXml).toString().contains("column") ? QChar(14) : QChar(12);
                    else if (objKind != Obj_None && f.property(P_FieldId).toInt() && objKind == Obj_Eq)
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
            QTextFrame* frame = body()->frameAt(bs);
            while (frame && !qobject_cast<QTextTable*>(frame))
                frame = frame->parentFrame();
            if (QTextTable* t = qobject_cast<QTextTable*>(frame)) {
                const QTextTableCell cell = t->cellAt(bs);
                if (cell.isValid() && cell.lastPosition() >= bs && cell.lastPosition() <= be) {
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

std::vector<int> DocImpl::syncFormats()
{
    std::vector<int> fresh;
    const QList<QTextFormat> formats = body()->allFormats();
    if (fieldIdOfFormat_.size() > size_t(formats.size())) {
        fieldIdOfFormat_.clear(); // the document was cleared
        cacheValid_ = false;
    }
    for (qsizetype i = qsizetype(fieldIdOfFormat_.size()); i < formats.size(); ++i) {
        const int id = formats[i].property(P_FieldId).toInt();
        fieldIdOfFormat_.push_back(id);
        if (id)
            fresh.push_back(int(i));
    }
    return fresh;
}

bool DocImpl::readField(int start, int end, int id, CachedField& out, bool withFormat)
{
    // Only a field within one paragraph whose fragments are exactly [start, end), with no
    // fragment of the same field next to it, reads the same here as in a scan.
    if (end <= start || !id)
        return false;
    const QTextBlock b = body()->findBlock(start);
    if (!b.isValid())
        return false;
    const int blockStart = b.position(), blockEnd = blockStart + b.length() - 1;
    if (end > blockEnd)
        return false;
    out.id = id;
    out.formats.clear();
    out.text.clear();
    // A block's fragments follow each other from its start; positions are counted rather than
    // asked for, each of which would walk the document's fragment tree.
    int fs = blockStart;
    for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const int fe = fs + fr.length();
        const int index = fr.charFormatIndex();
        const int fid = fieldIdOfFormat(index);
        if (fe <= start) {
            if (fe == start && fid == id)
                return false;
            fs = fe;
            continue;
        }
        if (fs >= end) {
            if (fs == end && fid == id)
                return false;
            break;
        }
        if (fs < start || fe > end || fid != id)
            return false;
        if (out.formats.empty() && withFormat) {
            out.format = fr.charFormat();
            out.code = out.format.property(P_FieldCode).toString();
        }
        out.formats.push_back(index);
        out.text += fr.text();
        fs = fe;
    }
    // The field of a block's first or last fragment; one iterator, since each begin() or end()
    // of a block walks the fragment tree.
    auto edgeId = [this](const QTextBlock& blk, bool last) {
        QTextBlock::iterator it = blk.begin();
        if (it.atEnd())
            return 0;
        if (last)
            for (QTextBlock::iterator next = it; !(++next).atEnd();)
                it = next;
        return fieldIdOfFormat(it.fragment().charFormatIndex());
    };
    if (start == blockStart && b.previous().isValid() && edgeId(b.previous(), true) == id)
        return false;
    if (end == blockEnd && b.next().isValid() && edgeId(b.next(), false) == id)
        return false;
    // Only a field being kept needs its cursor; one that begins its paragraph takes the
    // paragraph's, which lays nothing out.
    if (withFormat) {
        if (start == blockStart)
            out.cursor = QTextCursor(b);
        else {
            if (out.cursor.isNull() || out.cursor.document() != body())
                out.cursor = QTextCursor(body());
            out.cursor.setPosition(start);
        }
    }
    out.length = end - start;
    return !out.formats.empty();
}

void DocImpl::scanFields()
{
    spans_.clear();
    noted_.clear();
    changedFrom(0);
    for (QTextBlock b = body()->begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fieldIdOfFormat(fr.charFormatIndex()))
                continue;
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
    // A field the cache cannot check in place (one across paragraphs) leaves it off.
    cache_.clear();
    cache_.reserve(spans_.size());
    cacheValid_ = true;
    for (const FieldSpan& s : spans_) {
        CachedField c;
        if (!readField(s.start, s.end, s.id, c) || c.text != s.text) {
            cacheValid_ = false;
            cache_.clear();
            return;
        }
        c.type = FieldTypeOfCode(c.code);
        c.level = FieldNumbers::LevelOf(c.code);
        cache_.push_back(std::move(c));
    }
}

bool DocImpl::checkFields()
{
    // Within an edit, and when rendering after one, the edit's own changes have bumped nothing.
    if (!editDepth_ && !rendering_ && cacheValid_ && noted_.empty() && generation_ == checkedGeneration_ &&
        body()->characterCount() == checkedChars_ &&
        fieldIdOfFormat_.size() == size_t(body()->allFormats().size()))
        return false;
    checkFieldsNow();
    checkedGeneration_ = generation_;
    checkedChars_ = body()->characterCount();
    return true;
}

void DocImpl::beginCheckedEdit(int from)
{
    // Formats a view made while laying the fields out belong to no text; any other new
    // format of a field came with text the list does not know, which a scan finds.
    if (cacheValid_ && fieldIdOfFormat_.size() != size_t(body()->allFormats().size()))
        for (int f : syncFormats())
            if (!unusedByItsField(f)) {
                cacheValid_ = false;
                break;
            }
    // What changed since the last check, outside this edit, may lie anywhere.
    const bool upToDate = cacheValid_ && generation_ == checkedGeneration_ &&
                          body()->characterCount() == checkedChars_ &&
                          fieldIdOfFormat_.size() == size_t(body()->allFormats().size());
    editFrom_ = upToDate ? std::max(0, from) : 0;
    renderFrom_ = upToDate && renderedGeneration_ == generation_ ? editFrom_ : 0;
}

void DocImpl::checkFieldsNow()
{
    renderedGeneration_ = ~0u; // what the check finds may want rendering
    const std::vector<int> fresh = syncFormats();
    auto noted = std::move(noted_);
    noted_.clear();
    if (!cacheValid_)
        return scanFields();
    // A field that ends before the edit's paragraph boundary is untouched, and so is its place;
    // one ending just before it may have gained a neighbour of its own id in the next paragraph.
    const int from = editDepth_ ? editFrom_ : 0;
    auto first = std::partition_point(cache_.begin(), cache_.end(), [from](const CachedField& c) {
        return c.cursor.position() + c.length < from - 1;
    });
    changedFrom(size_t(first - cache_.begin()));
    CachedField now;
    int prevEnd = -1, prevId = 0;
    if (first != cache_.begin()) {
        prevEnd = std::prev(first)->cursor.position() + std::prev(first)->length;
        prevId = std::prev(first)->id;
    }
    for (auto it = first; it != cache_.end(); ++it) {
        const CachedField& c = *it;
        const int s = c.cursor.position(), e = s + c.length;
        if (s < prevEnd || c.id == prevId || !readField(s, e, c.id, now, false) || now.formats != c.formats ||
            now.text != c.text) {
            return scanFields();
        }
        prevEnd = e;
        prevId = c.id;
    }
    std::vector<int> added;
    for (const NotedField& n : noted) {
        const int id = n.id;
        CachedField c;
        if (!readField(n.at.position(), n.at.position() + n.length, id, c)) {
            return scanFields();
        }
        added.insert(added.end(), c.formats.begin(), c.formats.end());
        c.type = FieldTypeOfCode(c.code);
        c.level = FieldNumbers::LevelOf(c.code);
        const int s = c.cursor.position();
        auto at = std::lower_bound(cache_.begin(), cache_.end(), s,
                                   [](const CachedField& f, int pos) { return f.cursor.position() < pos; });
        if ((at != cache_.end() && (at->cursor.position() < s + c.length || at->id == id)) ||
            (at != cache_.begin() &&
             (std::prev(at)->cursor.position() + std::prev(at)->length > s || std::prev(at)->id == id)))
            return scanFields();
        changedFrom(size_t(at - cache_.begin()));
        cache_.insert(at, std::move(c));
    }
    for (int f : fresh)
        if (std::find(added.begin(), added.end(), f) == added.end() && !unusedByItsField(f))
            return scanFields(); // a field came in by some other road
}

bool DocImpl::unusedByItsField(int format)
{
    // A view lays a field out with its shading merged into the field's format, which adds that
    // format to the document without any text taking it. A format of a field the list holds,
    // which the field as it stands does not use, brought nothing.
    const int id = fieldIdOfFormat(format);
    const auto it =
        std::find_if(cache_.begin(), cache_.end(), [id](const CachedField& c) { return c.id == id; });
    if (it == cache_.end())
        return false;
    CachedField now;
    const int s = it->cursor.position();
    return readField(s, s + it->length, id, now, false) && now.formats == it->formats &&
           now.text == it->text &&
           std::find(now.formats.begin(), now.formats.end(), format) == now.formats.end();
}

void DocImpl::noteNewField(int start, int end, int id)
{
    QTextCursor c(body());
    c.setPosition(start);
    noted_.push_back({c, end - start, id});
}

void DocImpl::noteFieldsBetween(int from, int to)
{
    std::map<int, std::pair<int, int>> spans; // field id → its first and last position
    for (QTextBlock b = body()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int s = fr.position(), e = s + fr.length();
            if (e <= from || s >= to)
                continue;
            if (const int id = fr.charFormat().property(P_FieldId).toInt()) {
                auto [at, fresh] = spans.try_emplace(id, s, e);
                if (!fresh) {
                    at->second.first = std::min(at->second.first, s);
                    at->second.second = std::max(at->second.second, e);
                }
            }
        }
    for (const auto& [id, span] : spans)
        noteNewField(span.first, span.second, id);
}

const std::vector<FieldSpan>& DocImpl::fieldSpans()
{
    // Between edits the list is asked for again and again (each Field's properties).
    if ((checkFields() || spansFrom_ < cache_.size() || spans_.size() != cache_.size()) && cacheValid_) {
        // Made again in place: most entries hold the same strings and formats as before.
        spans_.resize(cache_.size());
        for (size_t i = std::min(spansFrom_, cache_.size()); i < cache_.size(); ++i) {
            const CachedField& c = cache_[i];
            FieldSpan& s = spans_[i];
            s.id = c.id;
            s.start = c.cursor.position();
            s.end = s.start + c.length;
            if (!s.code.isSharedWith(c.code))
                s.code = c.code;
            if (!(s.format == c.format))
                s.format = c.format;
            if (!s.text.isSharedWith(c.text))
                s.text = c.text;
            s.type = c.type;
            s.level = c.level;
        }
        spansFrom_ = cache_.size();
    }
    return spans_;
}

QString RenderAutoNum(const QString& code, int n)
{
    static const QRegularExpression fmt(QStringLiteral("\\\\\\*\\s*(\\S+)"));
    static const QRegularExpression sep(QStringLiteral("\\\\s\\s*\"?([^\"\\s])"));
    // Every render asks again for the same few codes: the last one's reading is kept.
    thread_local QString lastCode, lastKind, lastSep;
    thread_local bool any = false;
    if (!any || code != lastCode) {
        lastCode = code;
        lastKind = fmt.match(code).captured(1).toUpper();
        const QRegularExpressionMatch m = sep.match(code);
        lastSep = m.hasMatch() ? m.captured(1) : QString();
        any = true;
    }
    QString s = lastKind == QLatin1String("CHINESENUM3") ? ChineseNum3(n) : QString::number(n);
    return s + lastSep;
}

bool FieldNumbers::Numbered(int type)
{
    return type == wdFieldAutoNum || type == wdFieldListNum || type == wdFieldAutoNumLegal;
}

int FieldNumbers::LevelOf(const QString& code)
{
    // Most codes name no level: the expression is asked only when one may stand there.
    static const QRegularExpression level(QStringLiteral("\\\\l\\s*(\\d+)"));
    return code.contains(QLatin1String("\\l")) ? std::clamp(level.match(code).captured(1).toInt(), 1, 9) - 1
                                               : 0;
}

int FieldNumbers::advance(int type, int l)
{
    if (type == wdFieldAutoNum) {
        ++autonum_;
        return -1;
    }
    ++legal_[size_t(l)];
    std::fill(legal_.begin() + l + 1, legal_.end(), 0);
    return l;
}

QString FieldNumbers::next(int type, const QString& code)
{
    const int l = advance(type, type == wdFieldAutoNum ? 0 : LevelOf(code));
    if (l < 0)
        return RenderAutoNum(code, autonum_);
    QString out; // "1.2." for the second item under the first
    for (int i = 0; i <= l; ++i) {
        out += QString::number(std::max(1, legal_[size_t(i)]));
        out += u'.';
    }
    return out;
}

void DocImpl::keepCount(const FieldNumbers& numbers, size_t fields)
{
    // Only a count over the cache's entries can be checked against later changes.
    if (!cacheValid_) {
        countedFields_ = 0;
        return;
    }
    counted_ = numbers;
    countedFields_ = fields;
    countedFrom_ = cache_.size();
}

void DocImpl::renderFields(bool join)
{
    if (rendering_ || closed)
        return;
    rendering_ = true;
    dirty_ = false;
    // Nothing below reads the fields again before the results are written.
    const std::vector<FieldSpan>& spans = fieldSpans();
    // Within an edit that began on fields rendered and checked, the fields ending before it
    // hold their results already: they are only counted.
    const int from = editDepth_ && cacheValid_ ? renderFrom_ : 0;
    struct Change
    {
        FieldSpan span;
        QString text;
        bool eq;
        size_t index;
    };
    std::vector<Change> changes;
    FieldNumbers numbers;
    size_t si = 0;
    // The fields the last render counted, unchanged since and before this edit, are counted
    // already.
    if (from > 0 && cacheValid_ && countedFields_ > 0 && countedFields_ <= countedFrom_ &&
        countedFields_ <= spans.size() && spans[countedFields_ - 1].end < from - 1) {
        numbers = counted_;
        si = countedFields_;
    }
    bool counting = true;
    for (; si < spans.size(); ++si) {
        const FieldSpan& s = spans[si];
        const int type = s.type >= 0 ? s.type : FieldTypeOfCode(s.code);
        if (s.end < from - 1) {
            if (FieldNumbers::Numbered(type))
                numbers.skip(type, s.type >= 0 ? s.level : FieldNumbers::LevelOf(s.code));
            continue;
        }
        if (counting) {
            counting = false;
            keepCount(numbers, si);
        }
        QString want;
        if (FieldNumbers::Numbered(type)) {
            want = numbers.next(type, s.code);
        } else if (type == wdFieldFormula) {
            if (s.format.property(P_ObjKind).toInt() == Obj_Eq &&
                s.format.property(P_ObjText).toString() == s.code && s.text.size() == 1)
                continue;
            changes.push_back({s, s.code, true, si});
            continue;
        } else {
            continue;
        }
        if (s.text != want || s.format.property(P_FieldEmpty).toBool())
            changes.push_back({s, want, false, si});
    }
    if (counting)
        keepCount(numbers, spans.size());
    // Every change moves every cursor of the document: with many changes (a document just read,
    // whose numbers all come anew) the fields' cursors are dropped and found again by the next
    // read, instead of being moved thousands of times.
    if (changes.size() > 32) {
        cacheValid_ = false;
        cache_.clear();
    }
    QTextCursor block(body());
    // Without undo (a document just read) one edit block spares Qt finishing every change apart.
    const bool batch = !changes.empty() && (join || !body()->isUndoRedoEnabled());
    if (batch && join)
        block.joinPreviousEditBlock();
    else if (batch)
        block.beginEditBlock();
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
            const QSize pic = model.objectImageSize(obj);
            img.setWidth(pic.width());
            img.setHeight(pic.height());
            img.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            c.insertText(QString(QChar::ObjectReplacementCharacter), img);
        } else {
            c.insertText(it->text, f);
        }
    }
    if (batch)
        block.endEditBlock();
    syncFormats(); // the formats the results were written with belong to their fields
    if (!changes.empty() && cacheValid_) {
        // Writing a result moves the cursors of the fields after it, so place them again.
        int shift = 0;
        auto ch = changes.begin();
        for (size_t i = changes.front().index; i < cache_.size() && cacheValid_; ++i) {
            CachedField& c = cache_[i];
            const int s = spans[i].start + shift;
            int e = spans[i].end + shift;
            if (ch != changes.end() && ch->index == i) {
                if (ch->eq) {
                    cacheValid_ = false;
                    break;
                }
                e = s + int(ch->text.size());
                shift += int(ch->text.size()) - (spans[i].end - spans[i].start);
                ++ch;
                cacheValid_ = readField(s, e, c.id, c);
                checkedChars_ = body()->characterCount();
            } else {
                c.cursor.setPosition(s);
            }
        }
    }
    if (!changes.empty())
        changedFrom(changes.front().index);
    if (cacheValid_)
        renderedGeneration_ = generation_;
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
    // A step that only brings formats back (a field's properties) changes no content.
    cacheValid_ = false;
    phantomsValid_ = false;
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
    // A step that only brings formats back (a field's properties) changes no content.
    cacheValid_ = false;
    phantomsValid_ = false;
    syncWindow();
    return any;
}

void DocImpl::afterLoad()
{
    lazyRanges_.clear();
    model.whenBuilt([this] { afterBuild(); });
}

void DocImpl::afterBuild()
{
    cacheValid_ = false;
    phantomsValid_ = false;
    body()->setUndoRedoEnabled(false);
    renderFields();
    body()->setUndoRedoEnabled(true);
    body()->setModified(false);
    selection = QTextCursor(body());
    makeLazyRangesLive();
}

std::shared_ptr<RangeData> DocImpl::lazyParagraph(int i)
{
    auto r = std::make_shared<RangeData>();
    r->doc = weak_from_this();
    r->lazyPara = i;
    lazyRanges_.push_back(r);
    return r;
}

void DocImpl::makeLazyRangesLive()
{
    if (lazyRanges_.empty())
        return;
    // The paragraphs as Word counts them: without the blocks Qt keeps before tables.
    std::vector<std::pair<int, int>> spans;
    for (QTextBlock b = body()->begin(); b.isValid(); b = b.next())
        if (!(b.length() <= 1 && b.blockFormat().property(P_Phantom).toBool()))
            spans.emplace_back(b.position(), b.position() + b.length());
    for (const std::weak_ptr<RangeData>& w : lazyRanges_) {
        const std::shared_ptr<RangeData> r = w.lock();
        if (!r || r->lazyPara < 0 || spans.empty())
            continue;
        const auto [s, e] = spans[std::min(size_t(r->lazyPara), spans.size() - 1)];
        const std::shared_ptr<RangeData> live = range(s, e);
        r->start = live->start;
        r->end = live->end;
        r->toEnd = live->toEnd;
        r->lazyPara = -1;
    }
    lazyRanges_.clear();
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
    // With screen updating off the window catches up once it is turned on again.
    if (auto a = app.lock(); a && !a->ScreenUpdating())
        return;
    if (auto* w = qobject_cast<WordWindow*>(window.data()))
        w->syncFromModel();
}

} // namespace word
