#include "platform/word/pagesetup.h"
#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/xmlutil.h"

#include <QTextBlock>
#include <cmath>
#include <pugixml.hpp>

namespace word {

namespace {

constexpr const char* kHeaderRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
constexpr const char* kFooterRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
constexpr const char* kTypes[] = {"", "default", "first", "even"};

constexpr auto Fail = &FailWith;

bool IndexOk(const std::shared_ptr<DocImpl>& d, int index)
{
    return (index >= wdHeaderFooterPrimary && index <= wdHeaderFooterEvenPages) ||
           Fail(d, QStringLiteral("页眉页脚的编号 %1 无效（应为 1 至 3）").arg(index));
}

HeaderFooterPart* PartOf(DocModel& m, bool header, int index)
{
    for (HeaderFooterPart& p : m.headersFooters)
        if (p.header == header && p.index == index)
            return &p;
    return nullptr;
}

// The opening tag of a new header or footer: the document's namespaces on w:hdr or w:ftr.
QString StoryRoot(const DocModel& m, bool header)
{
    QString root = m.documentRoot;
    if (root.isEmpty())
        root = QStringLiteral(
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
            "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">");
    const qsizetype sp = root.indexOf(' ');
    return (header ? QStringLiteral("<w:hdr") : QStringLiteral("<w:ftr")) +
           (sp > 0 ? root.mid(sp) : QStringLiteral(">"));
}

} // namespace

BodyDocument* StoryOf(const std::shared_ptr<DocImpl>& d, bool header, int index, bool create)
{
    if (!d || d->closed)
        return nullptr;
    DocModel& m = d->model;
    if (HeaderFooterPart* p = PartOf(m, header, index))
        return p->doc.get();
    if (!create)
        return nullptr;
    HeaderFooterPart p;
    p.header = header;
    p.index = index;
    p.part = m.freePartName("word", header ? "header" : "footer", "xml");
    m.parts[p.part] = QByteArray();
    m.addContentType(p.part,
                     header ? "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"
                            : "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
    p.rid = m.addRelationship(QLatin1String(header ? kHeaderRel : kFooterRel), p.part);
    p.rootXml = StoryRoot(m, header);
    p.referenced = false;
    p.doc = std::make_unique<BodyDocument>(&m);
    p.doc->setDefaultFont(m.body()->defaultFont());
    m.headersFooters.push_back(std::move(p));
    return m.headersFooters.back().doc.get();
}

void MapHeaderFooters(DocModel& m)
{
    pugi::xml_document d;
    const QByteArray x = m.sectPrXml.toUtf8();
    if (x.isEmpty() || !d.load_buffer(x.constData(), size_t(x.size())))
        return;
    for (pugi::xml_node r : d.document_element().children()) {
        const QString n = LocalName(r);
        if (n != "headerReference" && n != "footerReference")
            continue;
        const QString rid = QString::fromUtf8(r.attribute("r:id").value());
        const QByteArray type = r.attribute("w:type").value();
        const int index = type == "first"  ? wdHeaderFooterFirstPage
                          : type == "even" ? wdHeaderFooterEvenPages
                                           : wdHeaderFooterPrimary;
        const QString part = m.rels.value(rid);
        for (HeaderFooterPart& p : m.headersFooters)
            if (p.part == part) {
                p.header = n == "headerReference";
                p.index = index;
                p.rid = rid;
            }
    }
}

QString WithStoryReferences(const DocModel& m, const QString& sectPr)
{
    bool any = false;
    for (const HeaderFooterPart& p : m.headersFooters)
        any = any || (!p.referenced && p.index > 0);
    if (!any)
        return sectPr;
    pugi::xml_document d;
    const QByteArray x = sectPr.toUtf8();
    if (!d.load_buffer(x.constData(), size_t(x.size())))
        return sectPr;
    pugi::xml_node s = d.document_element();
    // References come first, headers before footers.
    for (const HeaderFooterPart& p : m.headersFooters) {
        if (p.referenced || p.index <= 0)
            continue;
        pugi::xml_node after;
        for (pugi::xml_node k : s.children()) {
            const QString n = LocalName(k);
            if (n == "headerReference" || (!p.header && n == "footerReference"))
                after = k;
        }
        pugi::xml_node r =
            after ? s.insert_child_after(p.header ? "w:headerReference" : "w:footerReference", after)
                  : s.prepend_child(p.header ? "w:headerReference" : "w:footerReference");
        r.append_attribute("w:type").set_value(kTypes[p.index]);
        r.append_attribute("r:id").set_value(p.rid.toUtf8().constData());
        if (!s.attribute("xmlns:r") && !m.documentRoot.contains(QLatin1String("xmlns:r=")) &&
            !m.documentRoot.isEmpty())
            s.append_attribute("xmlns:r").set_value(
                "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    }
    return NodeXml(s);
}

// ---------------------------------------------------------------- PageSetup

double TextColumns::Width() const
{
    auto d = Live(d_);
    if (!d)
        return 0;
    const PageLayout& p = d->model.pageSetup;
    return p.pageWidth - p.left - p.right;
}

namespace {

// Applies a change to a copy of the page and keeps it when the text area stays usable.
bool ChangePage(const std::weak_ptr<DocImpl>& w, double v, double lo, double hi, const char* what,
                const std::function<void(PageLayout&)>& f)
{
    auto d = Live(w);
    if (!d)
        return false;
    if (!std::isfinite(v) || v < lo || v > hi)
        return Fail(d, QStringLiteral("%1 %2 磅超出允许范围（%3 至 %4 磅）")
                           .arg(QString::fromUtf8(what))
                           .arg(v)
                           .arg(lo)
                           .arg(hi));
    PageLayout p = d->model.pageSetup;
    f(p);
    if (p.pageWidth - p.left - p.right < 1 || p.pageHeight - std::abs(p.top) - std::abs(p.bottom) < 1)
        return Fail(d, QStringLiteral("页边距过大：页面上已没有放正文的位置"));
    d->model.pageSetup = p;
    d->body()->setModified(true);
    d->syncWindow();
    return true;
}

} // namespace

double PageSetup::TopMargin() const
{
    auto d = Live(d_);
    return d ? d->model.pageSetup.top : 0;
}
double PageSetup::BottomMargin() const
{
    auto d = Live(d_);
    return d ? d->model.pageSetup.bottom : 0;
}
double PageSetup::LeftMargin() const
{
    auto d = Live(d_);
    return d ? d->model.pageSetup.left : 0;
}
double PageSetup::RightMargin() const
{
    auto d = Live(d_);
    return d ? d->model.pageSetup.right : 0;
}
double PageSetup::PageWidth() const
{
    auto d = Live(d_);
    return d ? d->model.pageSetup.pageWidth : 0;
}
double PageSetup::PageHeight() const
{
    auto d = Live(d_);
    return d ? d->model.pageSetup.pageHeight : 0;
}

// A negative top or bottom margin is Word's "exactly, even when the header grows".
bool PageSetup::TopMargin(double v)
{
    return ChangePage(d_, v, -kMaxPagePoints, kMaxPagePoints, "上边距", [v](PageLayout& p) { p.top = v; });
}
bool PageSetup::BottomMargin(double v)
{
    return ChangePage(d_, v, -kMaxPagePoints, kMaxPagePoints, "下边距", [v](PageLayout& p) { p.bottom = v; });
}
bool PageSetup::LeftMargin(double v)
{
    return ChangePage(d_, v, 0, kMaxPagePoints, "左边距", [v](PageLayout& p) { p.left = v; });
}
bool PageSetup::RightMargin(double v)
{
    return ChangePage(d_, v, 0, kMaxPagePoints, "右边距", [v](PageLayout& p) { p.right = v; });
}
bool PageSetup::PageWidth(double v)
{
    return ChangePage(d_, v, kMinPagePoints, kMaxPagePoints, "页面宽度",
                      [v](PageLayout& p) { p.pageWidth = v; });
}
bool PageSetup::PageHeight(double v)
{
    return ChangePage(d_, v, kMinPagePoints, kMaxPagePoints, "页面高度",
                      [v](PageLayout& p) { p.pageHeight = v; });
}

int PageSetup::DifferentFirstPageHeaderFooter() const
{
    auto d = Live(d_);
    return d && d->model.pageSetup.differentFirstPage ? True : False;
}

bool PageSetup::DifferentFirstPageHeaderFooter(int v)
{
    auto d = Live(d_);
    if (!d)
        return false;
    d->model.pageSetup.differentFirstPage = v != 0;
    d->body()->setModified(true);
    d->syncWindow();
    return true;
}

// ---------------------------------------------------------------- headers and footers

namespace {

QString StoryText(QTextDocument* doc)
{
    QString out;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QString t = b.text();
        t.replace(QChar::LineSeparator, QChar(11));
        t.replace(QChar::ObjectReplacementCharacter, QChar(1));
        out += t + '\r';
    }
    return out;
}

// One edit of a story, made (when missing) for an edit that adds text.
bool EditStory(const std::weak_ptr<DocImpl>& w, bool header, int index, bool create,
               const std::function<void(QTextCursor&)>& f)
{
    auto d = Live(w);
    if (!d || !IndexOk(d, index))
        return false;
    BodyDocument* doc = StoryOf(d, header, index, create);
    if (!doc)
        return true; // nothing to clear
    QTextCursor c(doc);
    c.beginEditBlock();
    f(c);
    c.endEditBlock();
    d->body()->setModified(true);
    d->syncWindow();
    return true;
}

QTextCharFormat StartFormat(QTextCursor& c)
{
    QTextCursor s(c.document());
    s.movePosition(QTextCursor::NextCharacter);
    return DocImpl::PlainFormat(s.charFormat());
}

} // namespace

bool StoryRange::IsNull() const
{
    return !Live(d_);
}

QString StoryRange::Text() const
{
    auto d = Live(d_);
    if (!d)
        return {};
    BodyDocument* doc = StoryOf(d, header_, index_, false);
    return doc ? StoryText(doc) : QStringLiteral("\r");
}

bool StoryRange::Text(const QString& v)
{
    return EditStory(d_, header_, index_, !v.isEmpty(), [&](QTextCursor& c) {
        const QTextCharFormat f = StartFormat(c);
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        DocImpl::InsertWordText(c, v, f);
    });
}

bool StoryRange::InsertBefore(const QString& text)
{
    return EditStory(d_, header_, index_, !text.isEmpty(), [&](QTextCursor& c) {
        const QTextCharFormat f = StartFormat(c);
        c.movePosition(QTextCursor::Start);
        DocImpl::InsertWordText(c, text, f);
    });
}

bool StoryRange::InsertAfter(const QString& text)
{
    return EditStory(d_, header_, index_, !text.isEmpty(), [&](QTextCursor& c) {
        c.movePosition(QTextCursor::End);
        DocImpl::InsertWordText(c, text, DocImpl::PlainFormat(c.charFormat()));
    });
}

bool StoryRange::Delete()
{
    return EditStory(d_, header_, index_, false, [&](QTextCursor& c) {
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        c.setBlockFormat(QTextBlockFormat());
    });
}

bool HeaderFooter::IsNull() const
{
    return !Live(d_);
}

bool HeaderFooter::Exists() const
{
    return StoryOf(Live(d_), header_, index_, false) != nullptr;
}

HeaderFooter HeadersFooters::Item(int index) const
{
    auto d = Live(d_);
    if (!IndexOk(d, index))
        return {};
    return HeaderFooter(d, header_, index);
}

bool Section::IsNull() const
{
    return !Live(d_);
}

int Sections::Count() const
{
    return Live(d_) ? 1 : 0;
}

Section Sections::Item(int index) const
{
    auto d = Live(d_);
    if (!d || index != 1) {
        Fail(d, QStringLiteral("文档中没有第 %1 节").arg(index));
        return {};
    }
    return Section(d);
}

// ---------------------------------------------------------------- reached from other objects

word::PageSetup Document::PageSetup() const
{
    return word::PageSetup(d_);
}

word::Sections Document::Sections() const
{
    return word::Sections(d_);
}

word::PageSetup Selection::PageSetup() const
{
    return word::PageSetup(d_);
}

word::HeaderFooter Selection::HeaderFooter() const
{
    auto d = Live(d_);
    if (!d)
        return {};
    const int seek = d->model.view.seekView;
    if (seek != wdSeekCurrentPageHeader && seek != wdSeekCurrentPageFooter) {
        Fail(d, QStringLiteral("插入点不在页眉或页脚中"));
        return {};
    }
    // The current page is the one the insertion point was on when the view moved.
    const int index = d->model.pageSetup.differentFirstPage && d->seekPage == 1 ? wdHeaderFooterFirstPage
                                                                                : wdHeaderFooterPrimary;
    return word::HeaderFooter(d, seek == wdSeekCurrentPageHeader, index);
}

} // namespace word
