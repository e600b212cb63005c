#include "platform/word/docimpl.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapes.h"
#include "platform/word/xmlutil.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <optional>

namespace word {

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
    if (const int box = SelectedTextBox(r_)) {
        const double size = Shape(LiveOf(r_), box).data().textSize;
        return size > 0 ? size : 10.5;
    }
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
    if (ChangeSelectedTextBox(r_, [v](ShapeData& s) { s.textSize = v; }))
        return;
    MergeChars(r_, [&](QTextCharFormat& f) { f.setFontPointSize(v); });
}

double Font::SizeBi() const
{
    static const QRegularExpression cs(QStringLiteral("^<w:szCs w:val=\"(\\d+)\""));
    const QVariant v = Uniform(r_, [this](const QTextCharFormat& f) {
        for (const QString& x : f.property(P_RunXml).toStringList())
            if (const QRegularExpressionMatch m = cs.match(x); m.hasMatch())
                return QVariant(m.captured(1).toInt() / 2.0);
        if (f.hasProperty(QTextFormat::FontPointSize))
            return QVariant(f.fontPointSize());
        auto d = LiveOf(r_);
        return QVariant(d ? d->body()->defaultFont().pointSizeF() : 10.5);
    });
    return v.isValid() ? v.toDouble() : wdUndefined;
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
        // A colour given here is no longer the theme's.
        f.clearProperty(P_ColorXtra);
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
    if (const int box = SelectedTextBox(r_))
        return Shape(LiveOf(r_), box).data().textAlign;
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
    if (v >= 0 && v <= 3 && ChangeSelectedTextBox(r_, [v](ShapeData& s) { s.textAlign = v; }))
        return;
    MergeBlocks(r_, [&](QTextBlockFormat& f) {
        static const char* jc[] = {"left", "center", "right", "both", "distribute"};
        if (v < 0 || v > 4)
            return;
        f.setProperty(P_Jc, QString::fromLatin1(jc[v]));
        f.setAlignment(AlignmentOfJc(QString::fromLatin1(jc[v])));
    });
}

namespace {
// A hanging indent in characters: the first line stays at the margin and the lines after it
// are indented by as much, so the left indent grows to the hanging amount, as Word does.
void SetHanging(QTextBlockFormat& f, int hundredths)
{
    f.setProperty(P_HangingChars, hundredths);
    f.clearProperty(P_FirstLineChars);
    if (f.property(P_LeftChars).toInt() < hundredths)
        f.setProperty(P_LeftChars, hundredths);
}
} // namespace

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
            (v < 0 ? SetHanging(f, qRound(-v * 100))
                   : (f.setProperty(P_FirstLineChars, qRound(v * 100)), f.clearProperty(P_HangingChars)),
             ApplyCharIndents(f)))
PARA_DOUBLE(CharacterUnitLeftIndent, f.property(P_LeftChars).toInt() / 100.0,
            (f.setProperty(P_LeftChars, qRound(v * 100)), ApplyCharIndents(f)))
PARA_DOUBLE(CharacterUnitRightIndent, f.property(P_RightChars).toInt() / 100.0,
            (f.setProperty(P_RightChars, qRound(v * 100)), ApplyCharIndents(f)))
#undef PARA_DOUBLE

// Settings a selected text box's paragraphs take instead of the body's.
#define BOX_PARA(Type, Name, field, getExpr, setStmt, ok)                                                    \
    Type ParagraphFormat::Name() const                                                                       \
    {                                                                                                        \
        if (const int box = SelectedTextBox(r_))                                                             \
            return Type(Shape(LiveOf(r_), box).data().textPara.field);                                       \
        const QTextBlockFormat f = FirstBlock(r_);                                                           \
        return getExpr;                                                                                      \
    }                                                                                                        \
    void ParagraphFormat::Name(Type v)                                                                       \
    {                                                                                                        \
        if (!(ok))                                                                                           \
            return;                                                                                          \
        if (ChangeSelectedTextBox(r_, [v](ShapeData& s) {                                                    \
                s.textPara.set = true;                                                                       \
                s.textPara.field = decltype(s.textPara.field)(v);                                            \
            }))                                                                                              \
            return;                                                                                          \
        MergeBlocks(r_, [&](QTextBlockFormat& f) { setStmt; });                                              \
    }

// Lines of 12 points, as Word counts them for spacing in line units.
BOX_PARA(double, LineUnitBefore, linesBefore, f.property(P_BeforeLines).toInt() / 100.0,
         (f.setProperty(P_BeforeLines, qRound(v * 100)), f.setTopMargin(v * 12)), v >= 0 && v <= 100)
BOX_PARA(double, LineUnitAfter, linesAfter, f.property(P_AfterLines).toInt() / 100.0,
         (f.setProperty(P_AfterLines, qRound(v * 100)), f.setBottomMargin(v * 12)), v >= 0 && v <= 100)
#undef BOX_PARA

namespace {

// On/off paragraph properties kept as their elements among the ones the model does not hold.
QRegularExpression FlagPattern(const char* name)
{
    return QRegularExpression(QStringLiteral("^<w:%1(\\s[^>]*)?/>$").arg(QLatin1String(name)));
}

bool PPrFlag(const QTextBlockFormat& f, const char* name, bool dflt)
{
    const QRegularExpression re = FlagPattern(name);
    for (const QString& x : f.property(P_PPrXml).toStringList())
        if (re.match(x).hasMatch()) {
            static const QRegularExpression off(QStringLiteral("w:val=\"(0|false|off)\""));
            return !off.match(x).hasMatch();
        }
    return dflt;
}

void SetPPrFlag(QTextBlockFormat& f, const char* name, bool on)
{
    const QRegularExpression re = FlagPattern(name);
    QStringList items = f.property(P_PPrXml).toStringList();
    items.removeIf([&](const QString& x) { return re.match(x).hasMatch(); });
    items << QStringLiteral("<w:%1 w:val=\"%2\"/>").arg(QLatin1String(name)).arg(on ? 1 : 0);
    f.setProperty(P_PPrXml, items);
}

} // namespace

// Word's three East Asian switches; the line-height grid is off when the paragraph does not snap to it.
#define PARA_FLAG(Name, field, element, invert)                                                              \
    int ParagraphFormat::Name() const                                                                        \
    {                                                                                                        \
        if (const int box = SelectedTextBox(r_))                                                             \
            return Bool(Shape(LiveOf(r_), box).data().textPara.field != invert);                             \
        auto d = LiveOf(r_);                                                                                 \
        if (!d)                                                                                              \
            return wdUndefined;                                                                              \
        std::optional<bool> all;                                                                             \
        const int s = SpanStart(*r_), e = SpanEnd(d, *r_);                                                   \
        for (QTextBlock b = d->body()->findBlock(s); b.isValid() && (b.position() < e || !all);              \
             b = b.next()) {                                                                                 \
            const bool on = PPrFlag(b.blockFormat(), element, true) != invert;                               \
            if (all && *all != on)                                                                           \
                return wdUndefined;                                                                          \
            all = on;                                                                                        \
        }                                                                                                    \
        return Bool(all.value_or(!invert));                                                                  \
    }                                                                                                        \
    void ParagraphFormat::Name(int v)                                                                        \
    {                                                                                                        \
        const bool on = (v != 0) != invert;                                                                  \
        if (ChangeSelectedTextBox(r_, [on](ShapeData& s) {                                                   \
                s.textPara.set = true;                                                                       \
                s.textPara.field = on;                                                                       \
            }))                                                                                              \
            return;                                                                                          \
        MergeBlocks(r_, [&](QTextBlockFormat& f) { SetPPrFlag(f, element, on); });                           \
    }
PARA_FLAG(AutoAdjustRightIndent, adjustRightIndent, "adjustRightInd", false)
PARA_FLAG(DisableLineHeightGrid, snapToGrid, "snapToGrid", true)
PARA_FLAG(FarEastLineBreakControl, kinsoku, "kinsoku", false)
#undef PARA_FLAG

// Automatic spacing (HTML's) is never on in documents made here; setting it off keeps it so.
bool ParagraphFormat::SpaceBeforeAuto() const
{
    return false;
}
void ParagraphFormat::SpaceBeforeAuto(bool) {}
bool ParagraphFormat::SpaceAfterAuto() const
{
    return false;
}
void ParagraphFormat::SpaceAfterAuto(bool) {}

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

} // namespace word
