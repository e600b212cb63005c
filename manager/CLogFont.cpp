#include "manager/CLogFont.h"

#include "manager/frmPPT.h"
#include "platform/forms/form.h"
#include "platform/forms/script.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The colours of the dialog's colour list.
const struct
{
    const char* name;
    QRgb rgb;
} kColours[] = {{"黑色", 0x000000},   {"褐红色", 0x800000}, {"绿色", 0x008000},   {"橄榄色", 0x808000},
                {"深蓝色", 0x000080}, {"紫色", 0x800080},   {"深青色", 0x008080}, {"灰色", 0x808080},
                {"银色", 0xC0C0C0},   {"红色", 0xFF0000},   {"鲜绿色", 0x00FF00}, {"黄色", 0xFFFF00},
                {"蓝色", 0x0000FF},   {"紫红色", 0xFF00FF}, {"青色", 0x00FFFF},   {"白色", 0xFFFFFF}};

QIcon swatch(const QColor& c)
{
    QPixmap p(16, 12);
    p.fill(c);
    return QIcon(p);
}

bool isSizeList(const QListView* v)
{
    const QAbstractItemModel* m = v->model();
    if (!m || m->rowCount() == 0)
        return false;
    bool ok = false;
    m->index(0, 0).data().toString().toInt(&ok);
    return ok;
}

// Hides the sizes the dialog does not offer; the dialog refills the list on every face change.
void limitSizes(QListView* list)
{
    auto apply = [list] {
        const QAbstractItemModel* m = list->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            const int size = m->index(r, 0).data().toString().toInt();
            list->setRowHidden(r, size < CLogFont::kMinSize || size > CLogFont::kMaxSize);
        }
    };
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, apply);
    QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, list, apply);
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, apply);
    apply();
}

// The dialog's own captions, in the program's language.
void translate(QFontDialog& d)
{
    static const QList<QPair<QString, QString>> texts = {
        {"&Font", "字体(&F)"}, {"Font st&yle", "字形(&Y)"},      {"&Size", "大小(&S)"},
        {"Effects", "效果"},   {"Stri&keout", "删除线(&K)"},     {"&Underline", "下划线(&U)"},
        {"Sample", "示例"},    {"Wr&iting System", "字符集(&R)"}};
    auto find = [](const QString& t) {
        for (const auto& p : texts)
            if (p.first == t)
                return p.second;
        return QString();
    };
    for (QLabel* l : d.findChildren<QLabel*>())
        if (const QString t = find(l->text()); !t.isEmpty())
            l->setText(t);
    for (QCheckBox* b : d.findChildren<QCheckBox*>())
        if (const QString t = find(b->text()); !t.isEmpty())
            b->setText(t);
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (const QString t = find(g->title()); !t.isEmpty())
            g->setTitle(t);
    if (auto* box = d.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("确定"));
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("取消"));
    }
}

int clampSize(double points)
{
    return std::clamp(static_cast<int>(std::nearbyint(points)), CLogFont::kMinSize, CLogFont::kMaxSize);
}

} // namespace

CLogFont& CLogFont::Instance()
{
    static CLogFont holder;
    return holder;
}

int CLogFont::PixelHeight(double points, double dpi)
{
    return static_cast<int>(std::nearbyint(points * dpi / 72));
}

int CLogFont::SizeFromHeight(int pixels, double dpi)
{
    return dpi > 0 ? static_cast<int>(std::nearbyint(pixels * 72 / dpi)) : pixels;
}

double CLogFont::ScreenDpi(const QWidget* window)
{
    const QScreen* s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96;
}

std::optional<CLogFont::Choice> CLogFont::ChooseFont(QWidget* owner, const QFont& initial,
                                                     const QColor& colour)
{
    const QString title = QStringLiteral("设置标注的字体");
    if (forms::script::Scripted()) {
        forms::script::Shown s;
        s.kind = "font";
        s.title = title;
        s.text = initial.family();
        s.colour = colour;
        const auto a = forms::script::Take(s);
        if (!a || a->action != forms::script::Action::Choose)
            return std::nullopt;
        QFont f = a->font;
        f.setPointSize(clampSize(f.pointSizeF()));
        return Choice{f, a->colour.isValid() ? a->colour : colour};
    }
    QFont start = initial;
    start.setPointSize(clampSize(initial.pointSizeF()));
    QFontDialog d(start, owner);
    d.setWindowTitle(title);
    d.setOption(QFontDialog::DontUseNativeDialog);
    for (QListView* v : d.findChildren<QListView*>())
        if (isSizeList(v))
            limitSizes(v);
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (qobject_cast<const QIntValidator*>(e->validator()))
            e->setValidator(new QIntValidator(kMinSize, kMaxSize, e));
    // The colour of the note, with the effects.
    auto* colours = new QComboBox(&d);
    for (const auto& c : kColours)
        colours->addItem(swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    int current = colours->findData(colour);
    if (current < 0) {
        colours->addItem(swatch(colour), QStringLiteral("自定义"), colour);
        current = colours->count() - 1;
    }
    colours->setCurrentIndex(current);
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (g->findChild<QCheckBox*>() && g->layout()) {
            g->layout()->addWidget(new QLabel(QStringLiteral("颜色(&C)："), g));
            g->layout()->addWidget(colours);
            break;
        }
    translate(d);
    const forms::FocusReturn back;
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont f = d.selectedFont();
    f.setPointSize(clampSize(f.pointSizeF()));
    return Choice{f, colours->currentData().value<QColor>()};
}

void CLogFont::mFont()
{
    frmPPT* strip = frmPPT::loaded();
    if (!strip)
        return;
    const double dpi = ScreenDpi(strip);
    QFont initial = strip->Font;
    initial.setPointSize(static_cast<int>(std::nearbyint(strip->Font.pointSizeF())));
    const auto chosen = ChooseFont(strip, initial, strip->ForeColor);
    if (!chosen)
        return;
    // The dialog answers with a character height in pixels; the size comes back from it at the
    // resolution of the screen the strip is on.
    const int h = PixelHeight(chosen->font.pointSizeF(), dpi);
    QFont f = strip->Font;
    f.setFamily(chosen->font.family());
    f.setItalic(chosen->font.italic());
    f.setStrikeOut(chosen->font.strikeOut());
    f.setUnderline(chosen->font.underline());
    f.setWeight(chosen->font.weight());
    f.setPointSize(SizeFromHeight(h, dpi));
    strip->Font = f;
    strip->ForeColor = chosen->colour;
}

void CLogFont::LOGFONT(const std::optional<QFont>& font)
{
    hasHandle_ = false;
    handle_ = QFont();
    held_ = font;
    if (!font)
        return;
    // Sized for the desktop's resolution, in pixels, as the pen draws on the screen.
    QFont f = *font;
    const double size =
        font->pointSizeF() > 0 ? font->pointSizeF() : font->pixelSize() * 72.0 / ScreenDpi(nullptr);
    f.setPixelSize(std::max(1, PixelHeight(size, ScreenDpi(nullptr))));
    handle_ = f;
    hasHandle_ = true;
}
