// Writing the model as a .docx package.
#include "platform/win/paths.h"
#include "platform/word/docx.h"
#include "platform/word/eqparse.h"
#include "platform/word/lazybody.h"
#include "platform/word/pagesetup.h"
#include "platform/word/xmlrules.h"
#include "platform/word/xmlutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace word {

namespace {

QString ColorHex(const QColor& c)
{
    return QString::asprintf("%02X%02X%02X", c.red(), c.green(), c.blue());
}

QString RPr(const QTextCharFormat& f)
{
    QStringList items = f.property(P_RunXml).toStringList();
    const QString a = f.property(P_AsciiFont).toString(), h = f.property(P_HAnsiFont).toString(),
                  e = f.property(P_EastAsiaFont).toString(), x = f.property(P_RFontsExtra).toString();
    if (!a.isEmpty() || !h.isEmpty() || !e.isEmpty() || !x.isEmpty()) {
        QString r = "<w:rFonts";
        if (!a.isEmpty())
            r += " w:ascii=\"" + EscapeAttr(a) + '"';
        if (!h.isEmpty())
            r += " w:hAnsi=\"" + EscapeAttr(h) + '"';
        if (!e.isEmpty())
            r += " w:eastAsia=\"" + EscapeAttr(e) + '"';
        items << r + x + "/>";
    }
    if (f.hasProperty(QTextFormat::FontWeight))
        items << (f.fontWeight() >= QFont::DemiBold ? QStringLiteral("<w:b/>")
                                                    : QStringLiteral("<w:b w:val=\"0\"/>"));
    if (f.hasProperty(QTextFormat::FontItalic))
        items << (f.fontItalic() ? QStringLiteral("<w:i/>") : QStringLiteral("<w:i w:val=\"0\"/>"));
    if (f.property(P_Hidden).toBool())
        items << QStringLiteral("<w:vanish/>");
    if (f.hasProperty(P_Color))
        items << "<w:color w:val=\"" + EscapeAttr(f.property(P_Color).toString()) + '"' +
                     f.property(P_ColorXtra).toString() + "/>";
    else if (f.hasProperty(QTextFormat::ForegroundBrush))
        items << "<w:color w:val=\"" + ColorHex(f.foreground().color()) + "\"/>";
    if (f.hasProperty(P_Position))
        items << QStringLiteral("<w:position w:val=\"%1\"/>").arg(f.property(P_Position).toInt());
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        items << QStringLiteral("<w:sz w:val=\"%1\"/>").arg(qRound(f.fontPointSize() * 2));
    if (f.hasProperty(P_Underline))
        items << "<w:u w:val=\"" + EscapeAttr(f.property(P_Underline).toString()) + '"' +
                     f.property(P_UnderlineXtra).toString() + "/>";
    else if (f.hasProperty(QTextFormat::FontUnderline) || f.hasProperty(QTextFormat::TextUnderlineStyle))
        items << (f.fontUnderline() ? QStringLiteral("<w:u w:val=\"single\"/>")
                                    : QStringLiteral("<w:u w:val=\"none\"/>"));
    if (f.hasProperty(QTextFormat::TextVerticalAlignment)) {
        const auto va = f.verticalAlignment();
        items << (va == QTextCharFormat::AlignSuperScript
                      ? QStringLiteral("<w:vertAlign w:val=\"superscript\"/>")
                  : va == QTextCharFormat::AlignSubScript
                      ? QStringLiteral("<w:vertAlign w:val=\"subscript\"/>")
                      : QStringLiteral("<w:vertAlign w:val=\"baseline\"/>"));
    }
    if (items.isEmpty())
        return {};
    return "<w:rPr>" + InSchemaOrder(u"rPr", items) + "</w:rPr>";
}

// An object's XML; a shape read from a choice with a fallback goes back whole while unchanged.
QString ObjectXml(const QTextCharFormat& f)
{
    const QString xml = f.property(P_ObjXml).toString();
    if (f.hasProperty(P_AltXml) && xml == f.property(P_AltChoice).toString())
        return f.property(P_AltXml).toString();
    return xml;
}

// A run's properties with `extra` put over them, each in its place.
// The qualified name of the element an XML text begins with.
QStringView ElementName(QStringView xml)
{
    const qsizetype start = xml.indexOf(u'<') + 1;
    qsizetype end = start;
    while (end < xml.size() && !xml[end].isSpace() && xml[end] != u'/' && xml[end] != u'>')
        ++end;
    return xml.mid(start, end - start);
}

QString RPrWith(const QString& rPr, const QStringList& extra)
{
    if (extra.isEmpty())
        return rPr;
    QStringList items = extra;
    pugi::xml_document d;
    const QByteArray x = rPr.toUtf8();
    if (!rPr.isEmpty() && d.load_buffer(x.constData(), size_t(x.size())))
        for (pugi::xml_node k : d.document_element().children()) {
            const QString item = NodeXml(k);
            const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const QString& e) {
                return ElementName(e) == ElementName(item);
            });
            if (!replaced)
                items << item;
        }
    return "<w:rPr>" + InSchemaOrder(u"rPr", items) + "</w:rPr>";
}

// An EQ field's result, drawn from its code for the readers that show results.
QString EqResultXml(const QString& code, const QString& rPr)
{
    QString out;
    for (const eq::ResultPiece& p : eq::FieldResult(code))
        out += !p.math.isEmpty() ? p.math
                                 : "<w:r>" + RPrWith(rPr, p.runPr) + "<w:t xml:space=\"preserve\">" +
                                       EscapeText(p.text) + "</w:t></w:r>";
    return out;
}

QString JcOf(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return "center";
    if (a & Qt::AlignRight)
        return "right";
    if (a & Qt::AlignJustify)
        return "both";
    return "left";
}

QString PPr(const QTextBlockFormat& bf, const QTextCharFormat& mark)
{
    QStringList items = bf.property(P_PPrXml).toStringList();
    if (bf.hasProperty(P_PStyle))
        items << "<w:pStyle w:val=\"" + EscapeAttr(bf.property(P_PStyle).toString()) + "\"/>";
    if (bf.hasProperty(P_SpacingXtra) && SpacingKey(bf) == bf.property(P_SpacingOrig).toString()) {
        items << "<w:spacing" + bf.property(P_SpacingXtra).toString() + "/>";
    } else if (bf.hasProperty(P_SpacingXtra) || bf.hasProperty(QTextFormat::BlockTopMargin) ||
               bf.hasProperty(QTextFormat::BlockBottomMargin) || bf.hasProperty(QTextFormat::LineHeight)) {
        QString s = QStringLiteral("<w:spacing w:before=\"%1\" w:after=\"%2\"")
                        .arg(qRound(bf.topMargin() * 20))
                        .arg(qRound(bf.bottomMargin() * 20));
        if (bf.hasProperty(P_BeforeLines))
            s += QStringLiteral(" w:beforeLines=\"%1\"").arg(bf.property(P_BeforeLines).toInt());
        if (bf.hasProperty(P_AfterLines))
            s += QStringLiteral(" w:afterLines=\"%1\"").arg(bf.property(P_AfterLines).toInt());
        if (bf.hasProperty(QTextFormat::LineHeight)) {
            switch (bf.lineHeightType()) {
            case QTextBlockFormat::FixedHeight:
                s += QStringLiteral(" w:line=\"%1\" w:lineRule=\"exact\"").arg(qRound(bf.lineHeight() * 20));
                break;
            case QTextBlockFormat::MinimumHeight:
                s +=
                    QStringLiteral(" w:line=\"%1\" w:lineRule=\"atLeast\"").arg(qRound(bf.lineHeight() * 20));
                break;
            case QTextBlockFormat::ProportionalHeight:
                s += QStringLiteral(" w:line=\"%1\" w:lineRule=\"auto\"").arg(qRound(bf.lineHeight() * 2.4));
                break;
            default:
                break;
            }
        }
        items << s + "/>";
    }
    if (bf.hasProperty(P_IndXtra) && IndentKey(bf) == bf.property(P_IndOrig).toString()) {
        items << "<w:ind" + bf.property(P_IndXtra).toString() + "/>";
    } else if (bf.hasProperty(P_IndXtra) || bf.hasProperty(QTextFormat::BlockLeftMargin) ||
               bf.hasProperty(QTextFormat::BlockRightMargin) || bf.hasProperty(QTextFormat::TextIndent)) {
        QString s = QStringLiteral("<w:ind w:left=\"%1\" w:right=\"%2\"")
                        .arg(qRound(bf.leftMargin() * 20))
                        .arg(qRound(bf.rightMargin() * 20));
        if (bf.textIndent() < 0)
            s += QStringLiteral(" w:hanging=\"%1\"").arg(qRound(-bf.textIndent() * 20));
        else
            s += QStringLiteral(" w:firstLine=\"%1\"").arg(qRound(bf.textIndent() * 20));
        const auto chars = [&](Prop p, const char* name) {
            if (bf.hasProperty(p))
                s += QStringLiteral(" w:%1=\"%2\"").arg(QLatin1String(name)).arg(bf.property(p).toInt());
        };
        chars(P_LeftChars, "leftChars");
        chars(P_RightChars, "rightChars");
        chars(P_FirstLineChars, "firstLineChars");
        chars(P_HangingChars, "hangingChars");
        items << s + "/>";
    }
    if (bf.hasProperty(P_Jc) &&
        AlignmentOfJc(bf.property(P_Jc).toString()) == (bf.alignment() & Qt::AlignHorizontal_Mask))
        items << "<w:jc w:val=\"" + EscapeAttr(bf.property(P_Jc).toString()) + "\"/>";
    else if (bf.hasProperty(QTextFormat::BlockAlignment))
        items << "<w:jc w:val=\"" + JcOf(bf.alignment()) + "\"/>";
    if (mark.hasProperty(P_MarkRPrXml))
        items << mark.property(P_MarkRPrXml).toString();
    if (items.isEmpty())
        return {};
    return "<w:pPr>" + InSchemaOrder(u"pPr", items) + "</w:pPr>";
}

QString DefaultSectPr(const PageLayout& ps)
{
    return QStringLiteral(
               "<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"%9/><w:pgMar w:top=\"%3\" w:right=\"%4\" "
               "w:bottom=\"%5\" w:left=\"%6\" w:header=\"%7\" w:footer=\"%8\" w:gutter=\"0\"/>"
               "<w:cols w:space=\"425\"/>%10<w:docGrid w:type=\"lines\" w:linePitch=\"312\"/></w:sectPr>")
        .arg(qRound(ps.pageWidth * 20))
        .arg(qRound(ps.pageHeight * 20))
        .arg(qRound(ps.top * 20))
        .arg(qRound(ps.right * 20))
        .arg(qRound(ps.bottom * 20))
        .arg(qRound(ps.left * 20))
        .arg(qRound(ps.header * 20))
        .arg(qRound(ps.footer * 20))
        .arg(ps.landscape ? QStringLiteral(" w:orient=\"landscape\"") : QString(),
             ps.differentFirstPage ? QStringLiteral("<w:titlePg/>") : QString());
}

// The kept section properties with the page setup written into them.
QString SectPr(const DocModel& m)
{
    const PageLayout& ps = m.pageSetup;
    if (m.sectPrXml.isEmpty())
        return DefaultSectPr(ps);
    pugi::xml_document d;
    const QByteArray x = m.sectPrXml.toUtf8();
    if (!d.load_buffer(x.constData(), size_t(x.size())))
        return DefaultSectPr(ps);
    pugi::xml_node s = d.document_element();
    const auto set = [](pugi::xml_node n, const char* a, double v) {
        const QByteArray t = QByteArray::number(qRound(v * 20));
        (n.attribute(a) ? n.attribute(a) : n.append_attribute(a)).set_value(t.constData());
    };
    pugi::xml_node sz = s.child("w:pgSz");
    if (!sz) {
        // pgSz follows the header and footer references, the note properties and the type.
        pugi::xml_node after;
        for (pugi::xml_node k : s.children()) {
            const QByteArray n = k.name();
            if (n == "w:headerReference" || n == "w:footerReference" || n == "w:footnotePr" ||
                n == "w:endnotePr" || n == "w:type")
                after = k;
        }
        sz = after ? s.insert_child_after("w:pgSz", after) : s.prepend_child("w:pgSz");
    }
    set(sz, "w:w", ps.pageWidth);
    set(sz, "w:h", ps.pageHeight);
    pugi::xml_node mar = s.child("w:pgMar");
    if (!mar)
        mar = s.insert_child_after("w:pgMar", sz);
    set(mar, "w:top", ps.top);
    set(mar, "w:bottom", ps.bottom);
    set(mar, "w:left", ps.left);
    set(mar, "w:right", ps.right);
    set(mar, "w:header", ps.header);
    set(mar, "w:footer", ps.footer);
    pugi::xml_node tp = s.child("w:titlePg");
    if (ps.differentFirstPage && !tp) {
        // titlePg stands before textDirection, bidi, rtlGutter, docGrid and printerSettings.
        pugi::xml_node before;
        for (const char* n : {"w:textDirection", "w:bidi", "w:rtlGutter", "w:docGrid", "w:printerSettings"})
            if ((before = s.child(n)))
                break;
        before ? s.insert_child_before("w:titlePg", before) : s.append_child("w:titlePg");
    } else if (!ps.differentFirstPage && tp) {
        s.remove_child(tp);
    }
    return NodeXml(s);
}

struct Marker
{
    int pos;
    int order; // 0 end of a range, 1 start, 2 end of an empty range
    QString xml;
};

class Writer
{
public:
    explicit Writer(DocModel& m) : m_(m) {}

    QString out;

    // Ids are unique across the parts: each part's bookmarks start at `firstId`.
    void prepareBookmarks(QTextDocument* doc, const std::vector<BookmarkData>& marks, int firstId = 0)
    {
        markers_.clear();
        int id = firstId;
        for (const BookmarkData& b : marks) {
            if (b.range.document() != doc || b.name.isEmpty())
                continue;
            const int s = b.range.selectionStart(), e = b.range.selectionEnd();
            markers_.push_back({s, 1,
                                QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>")
                                    .arg(id)
                                    .arg(EscapeAttr(b.name))});
            markers_.push_back({e, e == s ? 2 : 0, QStringLiteral("<w:bookmarkEnd w:id=\"%1\"/>").arg(id)});
            ++id;
        }
        std::stable_sort(markers_.begin(), markers_.end(), [](const Marker& a, const Marker& b) {
            return a.pos != b.pos ? a.pos < b.pos : a.order < b.order;
        });
        next_ = 0;
    }

    void emitMarkers(int upTo)
    {
        while (next_ < markers_.size() && markers_[next_].pos <= upTo)
            out += markers_[next_++].xml;
    }
    void emitMarkersBefore(int pos)
    {
        while (next_ < markers_.size() && markers_[next_].pos < pos)
            out += markers_[next_++].xml;
    }

    void writeFrame(QTextFrame* frame)
    {
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(child))
                    writeTable(t);
                else
                    writeFrame(child);
            } else {
                writeBlock(it.currentBlock());
            }
        }
    }

    void writeCellFrameContent(const QTextTableCell& cell)
    {
        bool wroteBlock = false;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(child))
                    writeTable(t);
                wroteBlock = false;
            } else {
                wroteBlock |= writeBlock(it.currentBlock());
            }
        }
        if (!wroteBlock)
            out += QStringLiteral("<w:p/>");
    }

    void writeTable(QTextTable* t)
    {
        const QTextTableFormat tf = t->format();
        for (const QString& x : tf.property(P_BlockLead).toStringList())
            out += x;
        out += QStringLiteral("<w:tbl>");
        // A table read without properties is written back without them.
        out += tf.hasProperty(P_TblPrXml)
                   ? tf.property(P_TblPrXml).toString()
                   : QStringLiteral("<w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
                                    "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                                    "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                                    "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                                    "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                                    "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                                    "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
                                    "</w:tblBorders><w:tblLook w:val=\"04A0\"/></w:tblPr>");
        const int cols = t->columns(), rows = t->rows();
        QList<int> grid;
        for (const QVariant& v : tf.property(P_TblGrid).toList())
            grid << v.toInt();
        if (grid.size() != cols) {
            grid.clear();
            const int usable = qRound((m_.pageSetup.pageWidth - m_.pageSetup.left - m_.pageSetup.right) * 20);
            for (int c = 0; c < cols; ++c)
                grid << std::max(1, usable / std::max(1, cols));
        }
        out += QStringLiteral("<w:tblGrid>");
        for (int w : grid)
            out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(w);
        out += QStringLiteral("</w:tblGrid>");
        const QStringList rowXml = tf.property(P_TrPrXml).toStringList();
        const QVariantList rowGrid = tf.property(P_RowGrid).toList();
        const QStringList leads = tf.property(P_RowLead).toStringList(),
                          inners = tf.property(P_RowInner).toStringList(),
                          tails = tf.property(P_RowTail).toStringList();
        for (int r = 0; r < rows; ++r) {
            if (r < leads.size())
                out += leads[r];
            out += QStringLiteral("<w:tr>");
            if (r < rowXml.size())
                out += rowXml[r];
            // Grid columns the row leaves out (w:gridBefore, w:gridAfter) get no cells.
            const QPoint off = r < rowGrid.size() ? rowGrid[r].toPoint() : QPoint();
            const int first = std::clamp(off.x(), 0, cols), end = std::clamp(cols - off.y(), first, cols);
            for (int c = first; c < end;) {
                const QTextTableCell cell = t->cellAt(r, c);
                const int span = std::max(1, std::min(cell.columnSpan(), end - cell.column()));
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                QStringList items = cf.property(P_TcPrXml).toStringList();
                if (cf.hasProperty(P_TcWidth)) {
                    items << "<w:tcW" + cf.property(P_TcWidth).toString() + "/>";
                } else {
                    int w = 0;
                    for (int k = c; k < c + span && k < grid.size(); ++k)
                        w += grid[k];
                    items << QStringLiteral("<w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(w);
                }
                if (span > 1)
                    items << QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(span);
                const bool continuation = cell.row() != r;
                if (cell.rowSpan() > 1)
                    items << (continuation ? QStringLiteral("<w:vMerge/>")
                                           : QStringLiteral("<w:vMerge w:val=\"restart\"/>"));
                if (cf.hasProperty(P_VAlign))
                    items << "<w:vAlign w:val=\"" + EscapeAttr(cf.property(P_VAlign).toString()) + "\"/>";
                if (!continuation)
                    out += cf.property(P_CellLead).toString();
                out += QStringLiteral("<w:tc><w:tcPr>") + InSchemaOrder(u"tcPr", items) +
                       QStringLiteral("</w:tcPr>");
                if (continuation)
                    out += QStringLiteral("<w:p/>");
                else
                    writeCellFrameContent(cell);
                out += QStringLiteral("</w:tc>");
                if (!continuation)
                    out += cf.property(P_CellTail).toString();
                c = cell.column() + span;
            }
            if (r < inners.size())
                out += inners[r];
            out += QStringLiteral("</w:tr>");
            if (r < tails.size())
                out += tails[r];
        }
        out += tf.property(P_TableTail).toString();
        out += QStringLiteral("</w:tbl>");
    }

    // The field a block begins with, to keep a field open across paragraph marks.
    static int FirstFieldId(const QTextBlock& b)
    {
        if (!b.isValid())
            return 0;
        QTextBlock::iterator it = b.begin();
        return it.atEnd() ? 0 : it.fragment().charFormat().property(P_FieldId).toInt();
    }

    void openComplex(const QTextCharFormat& f, const QString& rPr)
    {
        out += "<w:r>" + rPr + "<w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>" + rPr +
               "<w:instrText xml:space=\"preserve\"> " + EscapeText(f.property(P_FieldCode).toString()) +
               " </w:instrText></w:r>";
        const QString result = eqResult(f, rPr);
        if (!f.property(P_FieldEmpty).toBool() || !result.isEmpty())
            out += "<w:r>" + rPr + "<w:fldChar w:fldCharType=\"separate\"/></w:r>" + result;
        fieldRPr_ = rPr;
    }
    void closeComplex()
    {
        out += "<w:r>" + fieldRPr_ + "<w:fldChar w:fldCharType=\"end\"/></w:r>";
        eqWritten_ = 0;
    }

    // An EQ field's result is written again from the code each time, whatever was read or shown.
    QString eqResult(const QTextCharFormat& f, const QString& rPr)
    {
        const QString code = f.property(P_FieldCode).toString();
        if (FieldTypeOfCode(code) != wdFieldFormula)
            return {};
        eqWritten_ = f.property(P_FieldId).toInt();
        return EqResultXml(code, rPr);
    }

    static QTextCharFormat plain(QTextCharFormat f)
    {
        f.clearProperty(P_LeadXml);
        return f;
    }

    void closeSimple()
    {
        if (simple_) {
            out += QStringLiteral("</w:fldSimple>");
            simple_ = 0;
            eqWritten_ = 0;
        }
    }
    void closeLink()
    {
        if (link_) {
            closeSimple();
            out += QStringLiteral("</w:hyperlink>");
            link_ = 0;
        }
    }

    void writeText(const QString& text, const QString& rPr)
    {
        QString buf;
        const auto flush = [&] {
            if (!buf.isEmpty())
                out += "<w:t xml:space=\"preserve\">" + EscapeText(buf) + "</w:t>";
            buf.clear();
        };
        out += "<w:r>" + rPr;
        for (QChar ch : text) {
            switch (ch.unicode()) {
            case '\t':
                flush();
                out += QStringLiteral("<w:tab/>");
                break;
            case 0x2028:
                flush();
                out += QStringLiteral("<w:br/>");
                break;
            case 0x2011:
                flush();
                out += QStringLiteral("<w:noBreakHyphen/>");
                break;
            case 0x00AD:
                flush();
                out += QStringLiteral("<w:softHyphen/>");
                break;
            case 0x200B:
            case 0xFFFC:
            case 0xFDD0:
            case 0xFDD1:
            case 0x2029:
                break;
            default:
                buf += ch;
            }
        }
        flush();
        out += QStringLiteral("</w:r>");
    }

    // Text that begins at `pos`, in runs split where a bookmark begins or ends.
    void writeTextAt(const QString& text, int pos, const QString& rPr)
    {
        qsizetype start = 0;
        while (start < text.size()) {
            emitMarkers(pos + int(start));
            qsizetype end = text.size();
            if (next_ < markers_.size() && markers_[next_].pos < pos + end)
                end = std::max<qsizetype>(start + 1, markers_[next_].pos - pos);
            writeText(text.mid(start, end - start), rPr);
            start = end;
        }
    }

    // Writes a paragraph; false for a block that exists only for Qt.
    bool writeBlock(const QTextBlock& b)
    {
        const QTextBlockFormat bf = b.blockFormat();
        for (const QString& x : bf.property(P_BlockLead).toStringList())
            out += x;
        if (bf.property(P_Phantom).toBool() && b.length() <= 1) {
            for (const QString& x : bf.property(P_BlockTrailer).toStringList())
                out += x;
            return false;
        }
        const int blockPos = b.position();
        emitMarkersBefore(blockPos);
        out += "<w:p" + bf.property(P_ParaAttrs).toString() + '>';
        out += paraPr(b, bf);
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const int fid = f.property(P_FieldId).toInt();
            const int lid = f.property(P_LinkId).toInt();
            const bool isSimple = f.property(P_FieldSimple).toBool();
            if (field_ && field_ != fid) {
                closeComplex();
                field_ = 0;
            }
            if (simple_ && simple_ != fid)
                closeSimple();
            if (link_ != lid) {
                closeLink();
                if (lid) {
                    emitMarkers(frag.position());
                    out += "<w:hyperlink" + f.property(P_LinkXml).toString() + '>';
                    link_ = lid;
                }
            }
            for (const QString& x : f.property(P_LeadXml).toStringList())
                out += x;
            if (fid && fid != field_ && fid != simple_) {
                emitMarkers(frag.position());
                if (isSimple) {
                    out += "<w:fldSimple w:instr=\" " + EscapeAttr(f.property(P_FieldCode).toString()) +
                           " \">" + eqResult(f, runPr(frag.charFormatIndex(), f));
                    simple_ = fid;
                } else {
                    openComplex(f, runPr(frag.charFormatIndex(), f));
                    field_ = fid;
                }
            }
            const QString rPr = runPr(frag.charFormatIndex(), f);
            const int kind = f.property(P_ObjKind).toInt();
            const QString text = frag.text();
            const int pos = frag.position();
            if (kind == Obj_None && eqWritten_ && fid == eqWritten_) {
                // The result was written with the code; what the model held as its result is skipped.
            } else if (kind != Obj_None) {
                // Only the object replacement character stands for the object; any other
                // character that came to carry the object's format is text.
                qsizetype start = 0;
                for (qsizetype i = 0; i <= text.size(); ++i) {
                    if (i < text.size() && text[i] != QChar::ObjectReplacementCharacter)
                        continue;
                    writeTextAt(text.mid(start, i - start), pos + int(start), rPr);
                    start = i + 1;
                    if (i == text.size())
                        break;
                    emitMarkers(pos + int(i));
                    // An EQ field's result was written with its code.
                    if (kind == Obj_Math)
                        out += f.property(P_ObjXml).toString();
                    else if (kind != Obj_Eq)
                        out += "<w:r>" + rPr + ObjectXml(f) + "</w:r>";
                }
            } else if (!f.property(P_FieldEmpty).toBool()) {
                writeTextAt(text, pos, rPr);
            }
        }
        const int blockEnd = blockPos + b.length() - 1;
        closeSimple();
        emitMarkers(blockEnd);
        closeLink();
        if (field_ && FirstFieldId(b.next()) != field_) {
            closeComplex();
            field_ = 0;
        }
        for (const QString& x : bf.property(P_BlockTail).toStringList())
            out += x;
        out += QStringLiteral("</w:p>");
        for (const QString& x : bf.property(P_BlockTrailer).toStringList())
            out += x;
        return true;
    }

    void finish(QTextDocument* doc)
    {
        if (field_) {
            closeComplex();
            field_ = 0;
        }
        emitMarkers(INT_MAX);
        (void)doc;
    }

private:
    // A run's and a paragraph's properties depend on their formats alone: each is made once
    // per format of the document being written.
    std::vector<std::optional<QString>> rPrOf_;
    QHash<quint64, QString> pPrOf_;
    QString runPr(int index, const QTextCharFormat& f)
    {
        if (index < 0)
            return RPr(plain(f));
        if (size_t(index) >= rPrOf_.size())
            rPrOf_.resize(size_t(index) + 1);
        if (!rPrOf_[size_t(index)])
            rPrOf_[size_t(index)] = RPr(plain(f));
        return *rPrOf_[size_t(index)];
    }
    QString paraPr(const QTextBlock& b, const QTextBlockFormat& bf)
    {
        const quint64 key = quint64(quint32(b.blockFormatIndex())) << 32 | quint32(b.charFormatIndex());
        auto it = pPrOf_.constFind(key);
        if (it == pPrOf_.cend())
            it = pPrOf_.insert(key, PPr(bf, b.charFormat()));
        return *it;
    }

    DocModel& m_;
    std::vector<Marker> markers_;
    size_t next_ = 0;
    int field_ = 0, simple_ = 0, link_ = 0;
    int eqWritten_ = 0; // the field whose result was written with its code
    QString fieldRPr_;
};

const char kDefaultRoot[] =
    "<w:document xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "mc:Ignorable=\"w14 wp14\">";

QString CloseTagOf(const QString& root)
{
    qsizetype e = 1;
    while (e < root.size() && root[e] != ' ' && root[e] != '>')
        ++e;
    return "</" + root.mid(1, e - 1) + '>';
}

// A part's XML (its root's opening tag `rootSize` long) with its root declaring every prefix the
// content uses: content kept from elsewhere may use prefixes this document does not declare.
void DeclarePrefixesUsed(QString& xml, qsizetype rootSize, const QMap<QString, QString>& brought)
{
    const QString root = xml.left(rootSize);
    const QString declared = DeclaringPrefixesUsed(root, QStringView(xml).mid(rootSize), brought);
    if (declared != root)
        xml.replace(0, rootSize, declared);
}

} // namespace

bool ZipParts(const QMap<QString, QByteArray>& parts, QByteArray* out)
{
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!src)
        return false;
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &zerr);
    if (!za) {
        zip_source_free(src);
        zip_source_free(src);
        return false;
    }
    bool ok = true;
    QStringList names = parts.keys();
    // The content types first, as Office writes them.
    names.removeAll("[Content_Types].xml");
    names.prepend("[Content_Types].xml");
    for (const QString& name : names) {
        auto it = parts.constFind(name);
        if (it == parts.cend())
            continue;
        zip_source_t* s = zip_source_buffer(za, it->constData(), zip_uint64_t(it->size()), 0);
        const QByteArray n = name.toUtf8();
        const zip_int64_t idx =
            s ? zip_file_add(za, n.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
        const QString lower = name.toLower();
        const bool packed = lower.endsWith(".png") || lower.endsWith(".jpg") || lower.endsWith(".jpeg") ||
                            lower.endsWith(".gif");
        zip_set_file_compression(za, zip_uint64_t(idx), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 packed ? 0 : 6);
    }
    if (!ok || zip_close(za) != 0) {
        if (!ok)
            zip_discard(za);
        zip_source_free(src);
        return false;
    }
    if (zip_source_open(src) != 0) {
        zip_source_free(src);
        return false;
    }
    zip_source_seek(src, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(src);
    zip_source_seek(src, 0, SEEK_SET);
    out->resize(qsizetype(std::max<zip_int64_t>(size, 0)));
    const zip_int64_t got = zip_source_read(src, out->data(), zip_uint64_t(out->size()));
    zip_source_close(src);
    zip_source_free(src);
    return got == size;
}

QByteArray WriteDocx(DocModel& m)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QString root = m.documentRoot.isEmpty() ? QString::fromLatin1(kDefaultRoot) : m.documentRoot;
    // What follows the body's content, made once the content is written.
    const auto close = [&] {
        return WithStoryReferences(m, SectPr(m)) + QStringLiteral("</w:body>") + m.bodyTailXml +
               CloseTagOf(root);
    };
    if (m.lazy) {
        // A body not yet built goes back as it was read, within the root and section
        // properties the writer makes.
        QString shell = root + QStringLiteral("<w:body>") + close();
        DeclarePrefixesUsed(shell, root.size(), m.broughtNamespaces);
        const qsizetype at = shell.indexOf(QLatin1String("<w:body>")) + 8;
        xml.reserve(m.parts.value(m.documentPart).size() + shell.size() * 3 + 4096);
        xml += QStringView(shell).left(at).toUtf8();
        m.lazy->appendBodyXml(xml);
        xml += QStringView(shell).mid(at).toUtf8();
    } else {
        Writer w(m);
        w.out.reserve(m.body()->characterCount() * 3 + 4096);
        w.out += root + QStringLiteral("<w:body>");
        w.prepareBookmarks(m.body(), m.bookmarks);
        w.writeFrame(m.body()->rootFrame());
        w.finish(m.body());
        w.out += close();
        DeclarePrefixesUsed(w.out, root.size(), m.broughtNamespaces);
        xml += w.out.toUtf8();
    }
    m.parts[m.documentPart] = xml;
    // An unbuilt body keeps its bookmarks' ids as read.
    int firstId = m.lazy ? m.lazy->largestBookmarkId() + 1 : int(m.bookmarks.size());
    for (HeaderFooterPart& hf : m.headersFooters) {
        Writer w(m);
        w.out = hf.rootXml;
        w.prepareBookmarks(hf.doc.get(), hf.bookmarks, firstId);
        firstId += int(hf.bookmarks.size());
        w.writeFrame(hf.doc->rootFrame());
        w.finish(hf.doc.get());
        w.out += CloseTagOf(hf.rootXml);
        DeclarePrefixesUsed(w.out, hf.rootXml.size(), m.broughtNamespaces);
        m.parts[hf.part] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + w.out.toUtf8();
    }
    if (CheckingWrittenXml())
        for (auto it = m.parts.cbegin(); it != m.parts.cend(); ++it)
            CheckWrittenPart(it.key(), it.value());
    QByteArray zipped;
    if (!ZipParts(m.parts, &zipped))
        return {};
    return zipped;
}

QString FindSoffice()
{
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!p.isEmpty())
            return p;
    }
    return {};
}

bool ConvertWithSoffice(const QString& input, const QString& outDir, const QString& filter, QString* output,
                        QString* error, int timeoutMs)
{
    const QString soffice = FindSoffice();
    if (soffice.isEmpty()) {
        *error = QStringLiteral("未安装 LibreOffice，无法转换 Word 97-2003 文档");
        return false;
    }
    QTemporaryDir profile;
    QProcess p;
    p.setProgram(soffice);
    p.setArguments({"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                    "--norestore", "--convert-to", filter, "--outdir", outDir, input});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("无法启动 LibreOffice");
        return false;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        *error = QStringLiteral("LibreOffice 转换超时");
        return false;
    }
    const QString ext = filter.section(':', 0, 0);
    const QString out = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + '.' + ext);
    if (p.exitCode() != 0 || !QFileInfo::exists(out)) {
        *error = QStringLiteral("LibreOffice 无法转换该文档");
        return false;
    }
    *output = out;
    return true;
}

namespace {

enum class FileRead { Ok, Missing, Unopened, TooLarge };

// The start of a file, or all of it: a large file gives only enough to tell what it is, so that
// a large file of something else is not read whole. `rest` then reads the remainder. One
// open, one fstat and one read for the usual file, where Qt's file layer asks more each.
class FileStart
{
public:
    explicit FileStart(const QString& path) : path_(path) {}
    ~FileStart()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileStart(const FileStart&) = delete;
    FileStart& operator=(const FileStart&) = delete;

    FileRead read(QByteArray* head)
    {
        if (path_.startsWith(u':')) { // a resource, which only Qt's file layer reads
            QFile f(path_);
            if (!f.open(QIODevice::ReadOnly))
                return QFileInfo(path_).isFile() ? FileRead::Unopened : FileRead::Missing;
            if (f.size() > kMaxPackageSize)
                return FileRead::TooLarge;
            *head = f.readAll();
            return FileRead::Ok;
        }
        const QByteArray native = QFile::encodeName(path_);
        // Not blocking on a pipe or device, which is no file to read.
        fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st;
        if (fd_ < 0) {
            return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) ? FileRead::Unopened
                                                                               : FileRead::Missing;
        }
        if (::fstat(fd_, &st) != 0)
            return FileRead::Unopened;
        if (!S_ISREG(st.st_mode))
            return FileRead::Missing;
        if (st.st_size > kMaxPackageSize)
            return FileRead::TooLarge;
        size_ = st.st_size;
        constexpr qint64 kWhole = 4 << 20;
        return append(head, size_ > kWhole ? 8 : size_) ? FileRead::Ok : FileRead::Unopened;
    }
    // The bytes after those `read` gave.
    bool rest(QByteArray* data) { return fd_ < 0 || append(data, size_ - data->size()); }

private:
    bool append(QByteArray* to, qint64 n)
    {
        const qsizetype at = to->size();
        to->resize(at + qsizetype(std::max<qint64>(n, 0)));
        qsizetype got = 0;
        while (got < n) {
            const ssize_t r = ::read(fd_, to->data() + at + got, size_t(n - got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return false;
            if (r == 0)
                break; // shorter than it was: what there is
            got += r;
        }
        to->resize(at + got);
        return true;
    }
    QString path_;
    int fd_ = -1;
    qint64 size_ = 0;
};

} // namespace

bool LoadDocumentFile(const QString& path, DocModel& m, QString* error, bool* missing)
{
    const auto fail = [&](const QString& why) {
        m.makeEmpty();
        *error = why;
        return false;
    };
    if (missing)
        *missing = false;
    QByteArray data;
    FileStart file(path);
    switch (file.read(&data)) {
    case FileRead::Ok:
        break;
    case FileRead::Missing:
        if (missing)
            *missing = true;
        return fail(QStringLiteral("无法打开文件：%1").arg(path));
    case FileRead::Unopened:
        return fail(QStringLiteral("无法打开文件：%1").arg(path));
    case FileRead::TooLarge:
        return fail(QStringLiteral("文件过大：%1").arg(path));
    }
    switch (SniffContent(data.left(8))) {
    case FileKind::Zip:
        if (!file.rest(&data))
            return fail(QStringLiteral("无法打开文件：%1").arg(path));
        return ReadDocx(data, m, error);
    case FileKind::LegacyDoc: {
        QTemporaryDir dir;
        const QString copy = dir.filePath("legacy.doc");
        QString converted;
        if (!QFile::copy(path, copy) ||
            !ConvertWithSoffice(copy, dir.path(), "docx:MS Word 2007 XML", &converted, error)) {
            m.makeEmpty();
            if (error->isEmpty())
                *error = QStringLiteral("无法转换 Word 97-2003 文档");
            return false;
        }
        QFile cf(converted);
        if (!cf.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("无法转换 Word 97-2003 文档"));
        return ReadDocx(cf.readAll(), m, error);
    }
    case FileKind::Empty:
        return fail(QStringLiteral("文档为空：%1").arg(path));
    default:
        return fail(QStringLiteral("不是 Word 文档：%1").arg(path));
    }
}

bool SaveDocumentFile(const QString& path, DocModel& m, QString* error)
{
    const QByteArray data = WriteDocx(m);
    if (data.isEmpty()) {
        *error = QStringLiteral("无法生成文档");
        return false;
    }
    if (!win::WriteFileAtomic(path, data)) {
        *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

} // namespace word
