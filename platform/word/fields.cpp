#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/xmlutil.h"

#include <QRegularExpression>
#include <QTextBlock>

namespace word {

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
    const int s = SpanStart(*r), e = std::min(SpanEnd(d, *r), d->storyEnd() - 1);
    d->edit(
        [&] {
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
            d->noteNewField(c.position() - 1, c.position(), id);
            // The range now ends after the field.
            SetSpan(d, *r, c.position(), c.position());
            return true;
        },
        r->start.document() == d->body() ? s : 0);
    return Field(d, id);
}

bool Fields::Update()
{
    auto d = Live(d_);
    return d && d->edit([] { return true; });
}

QString EqArgument(const QString& text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c == u',' || c == u'(' || c == u')' || c == u'\\' || c == u';')
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace word
