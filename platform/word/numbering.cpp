#include "platform/word/numbering.h"
#include "platform/word/lazybody.h"
#include "platform/word/xmlutil.h"

#include <QMap>
#include <QTextBlock>
#include <array>
#include <pugixml.hpp>

namespace word {

namespace {

struct Level
{
    int start = 1;
    QString numFmt = QStringLiteral("decimal");
    QString text;                          // lvlText, with %1 ... %9
    QString suffix = QStringLiteral("\t"); // after the number
};

struct Numbering
{
    QMap<QString, std::array<Level, 9>> abstracts;
    QMap<QString, QString> numToAbstract;
    QMap<QString, QMap<int, int>> startOverrides; // numId → level → start
};

QString Roman(int n)
{
    static const std::pair<int, const char*> table[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString out;
    for (const auto& [v, s] : table)
        while (n >= v && out.size() < 40) {
            out += QLatin1String(s);
            n -= v;
        }
    return out;
}

QString Letters(int n)
{
    // A, B, ... Z, AA, BB, ... as Word counts them.
    if (n <= 0)
        return QString::number(n);
    const int reps = (n - 1) / 26 + 1;
    return QString(std::min(reps, 40), QChar('A' + (n - 1) % 26));
}

Numbering ReadNumbering(const QByteArray& xml)
{
    Numbering out;
    pugi::xml_document doc;
    if (xml.isEmpty() || !doc.load_buffer(xml.constData(), size_t(xml.size())))
        return out;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node a : root.children("w:abstractNum")) {
        std::array<Level, 9> levels;
        for (pugi::xml_node l : a.children("w:lvl")) {
            const int i = l.attribute("w:ilvl").as_int(-1);
            if (i < 0 || i > 8)
                continue;
            Level& lv = levels[size_t(i)];
            lv.start = l.child("w:start").attribute("w:val").as_int(1);
            if (pugi::xml_node f = l.child("w:numFmt"))
                lv.numFmt = QString::fromUtf8(f.attribute("w:val").value());
            lv.text = QString::fromUtf8(l.child("w:lvlText").attribute("w:val").value());
            const QString suff = QString::fromUtf8(l.child("w:suff").attribute("w:val").value());
            lv.suffix = suff == "space"     ? QStringLiteral(" ")
                        : suff == "nothing" ? QString()
                                            : QStringLiteral("\t");
        }
        out.abstracts[QString::fromUtf8(a.attribute("w:abstractNumId").value())] = levels;
    }
    for (pugi::xml_node n : root.children("w:num")) {
        const QString id = QString::fromUtf8(n.attribute("w:numId").value());
        out.numToAbstract[id] = QString::fromUtf8(n.child("w:abstractNumId").attribute("w:val").value());
        for (pugi::xml_node o : n.children("w:lvlOverride"))
            if (pugi::xml_node s = o.child("w:startOverride"))
                out.startOverrides[id][o.attribute("w:ilvl").as_int()] = s.attribute("w:val").as_int(1);
    }
    return out;
}

// The numPr a paragraph carries among its kept pPr children: (numId, ilvl), or numId empty.
std::pair<QString, int> NumPrOf(const QStringList& pprXml, int* index)
{
    for (int i = 0; i < pprXml.size(); ++i) {
        if (!pprXml[i].startsWith(QLatin1String("<w:numPr")))
            continue;
        pugi::xml_document x;
        const QByteArray b = pprXml[i].toUtf8();
        if (!x.load_buffer(b.constData(), size_t(b.size())))
            continue;
        const pugi::xml_node n = x.document_element();
        *index = i;
        return {QString::fromUtf8(n.child("w:numId").attribute("w:val").value()),
                std::clamp(n.child("w:ilvl").attribute("w:val").as_int(0), 0, 8)};
    }
    return {};
}

} // namespace

QString FormatListNumber(int n, const QString& f)
{
    if (f == "upperLetter")
        return Letters(n);
    if (f == "lowerLetter")
        return Letters(n).toLower();
    if (f == "upperRoman")
        return Roman(n);
    if (f == "lowerRoman")
        return Roman(n).toLower();
    if (f == "chineseCounting" || f == "chineseCountingThousand" || f == "chineseLegalSimplified" ||
        f == "taiwaneseCountingThousand")
        return ChineseNum3(n);
    if (f == "ideographTraditional" && n >= 1 && n <= 10)
        return QString(QStringLiteral("甲乙丙丁戊己庚辛壬癸")[n - 1]);
    if (f == "decimalEnclosedCircle" || f == "decimalEnclosedCircleChinese")
        return n >= 1 && n <= 20 ? QString(QChar(0x2460 + n - 1)) : QString::number(n);
    if (f == "decimalFullWidth" || f == "decimalFullWidth2") {
        QString s = QString::number(n);
        for (QChar& c : s)
            c = QChar(c.unicode() - '0' + 0xFF10);
        return s;
    }
    if (f == "decimalZero")
        return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
    if (f == "none")
        return {};
    return QString::number(n);
}

namespace {

int ConvertBuilt(DocImpl& d)
{
    int converted = 0;
    d.ensureRendered();
    d.edit([&] {
        // LISTNUM fields keep their rendered numbers as plain text.
        for (const FieldSpan& f : std::vector<FieldSpan>(d.fieldSpans())) {
            if (FieldTypeOfCode(f.code) != wdFieldListNum)
                continue;
            // The text goes in after the field before the field goes: what begins where the field
            // began (a bookmark over the number) then begins before the text, not after it.
            QTextCursor c(d.body());
            c.setPosition(f.end);
            c.insertText(f.text, DocImpl::PlainFormat(f.format));
            c.setPosition(f.start);
            c.setPosition(f.end, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            ++converted;
        }
        // List paragraphs get their numbers written in front of their text.
        const Numbering num = ReadNumbering(d.model.parts.value(QStringLiteral("word/numbering.xml")));
        QMap<QString, std::array<int, 9>> counters; // by abstract list, from its first use
        for (QTextBlock b = d.body()->begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat bf = b.blockFormat();
            QStringList ppr = bf.property(P_PPrXml).toStringList();
            int index = -1;
            const auto [numId, ilvl] = NumPrOf(ppr, &index);
            if (numId.isEmpty() || numId == "0" || !num.numToAbstract.contains(numId))
                continue;
            const QString abs = num.numToAbstract.value(numId);
            if (!num.abstracts.contains(abs))
                continue;
            const std::array<Level, 9>& levels = num.abstracts[abs];
            if (!counters.contains(abs)) {
                std::array<int, 9> start{};
                for (int i = 0; i < 9; ++i)
                    start[size_t(i)] = num.startOverrides.value(numId).value(i, levels[size_t(i)].start) - 1;
                counters.insert(abs, start);
            }
            std::array<int, 9>& count = counters[abs];
            ++count[size_t(ilvl)];
            for (int i = ilvl + 1; i < 9; ++i)
                count[size_t(i)] = levels[size_t(i)].start - 1;
            const Level& lv = levels[size_t(ilvl)];
            QString label = lv.text;
            for (int i = 0; i <= ilvl; ++i)
                label.replace(QStringLiteral("%%1").arg(i + 1),
                              FormatListNumber(std::max(count[size_t(i)], levels[size_t(i)].start),
                                               levels[size_t(i)].numFmt));
            if (lv.numFmt != "bullet" || !label.isEmpty())
                label += lv.suffix;
            ppr.removeAt(index);
            bf.setProperty(P_PPrXml, ppr);
            QTextCursor c(b);
            c.setBlockFormat(bf);
            c.setPosition(b.position());
            QTextCharFormat f = DocImpl::PlainFormat(c.charFormat());
            if (b.length() > 1) {
                QTextCursor first(d.body());
                first.setPosition(b.position() + 1);
                f = DocImpl::PlainFormat(first.charFormat());
            }
            c.insertText(label, f);
            ++converted;
        }
        return converted > 0;
    });
    return converted;
}

} // namespace

int ConvertNumbersToText(DocImpl& d)
{
    // A body not yet built is converted in the XML it is written from, where that gives what
    // the text document gives. Built later, it is built as read and converted then, so that
    // the conversion stays one step to undo.
    if (d.model.lazy && !d.closed) {
        const int converted = d.model.lazy->convertNumbers();
        if (converted > 0) {
            d.model.lazyChanged = true;
            d.model.whenBuilt([&d] {
                const bool unsaved = d.model.lazyChanged;
                d.model.lazyChanged = false;
                ConvertBuilt(d);
                d.body()->setModified(unsaved);
            });
        }
        if (converted >= 0)
            return converted;
    }
    return ConvertBuilt(d);
}

} // namespace word
