// The equation editor window and the equation objects it edits.
#include "platform/word/eqeditor.h"
#include "platform/word/docimpl.h"
#include "platform/word/omml.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/shapes.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace word {

namespace {

constexpr QChar kPlaceholder(0x25A1); // □, what an empty equation shows

int NextVersion()
{
    static int v = 0;
    return ++v;
}

// The character format of an equation object: its Office Math, and a preview drawn from it.
QTextCharFormat MathFormat(DocModel& m, int id, const QString& linear, const QTextCharFormat& base)
{
    const MathNode node = ParseLinearMath(linear);
    ObjectData od;
    od.linear = linear.trimmed().isEmpty() ? QString(kPlaceholder) : linear;
    od.eqCode = linear.trimmed().isEmpty() ? QStringLiteral("EQ ") + kPlaceholder : MathToEqCode(node);
    m.objects.insert(id, od);
    m.dropImage(id);
    QTextImageFormat img;
    img.merge(DocImpl::PlainFormat(base));
    img.setObjectType(QTextFormat::ImageObject);
    // A new name each time: the text document keeps the pictures it loaded by name.
    img.setName(QStringLiteral("qbw:/%1?v=%2").arg(id).arg(NextVersion()));
    const QSize pic = m.objectImageSize(id);
    img.setWidth(pic.width());
    img.setHeight(pic.height());
    img.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    img.setProperty(P_ObjKind, int(Obj_Math));
    img.setProperty(P_ObjXml, MathToOmml(node));
    img.setProperty(P_ObjId, id);
    img.setProperty(P_ObjText, linear);
    return img;
}

int PositionOf(const std::shared_ptr<DocImpl>& d, int objId)
{
    for (QTextBlock b = d->body()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.property(P_ObjKind).toInt() == Obj_Math && f.property(P_ObjId).toInt() == objId)
                return it.fragment().position();
        }
    return -1;
}

bool SetEquation(const std::shared_ptr<DocImpl>& d, int objId, const QString& linear)
{
    return d->edit([&] {
        const int pos = PositionOf(d, objId);
        if (pos < 0)
            return false;
        QTextCursor c(d->body());
        c.setPosition(pos + 1);
        const QTextCharFormat base = c.charFormat();
        c.setPosition(pos, QTextCursor::KeepAnchor);
        c.insertText(QString(QChar::ObjectReplacementCharacter), MathFormat(d->model, objId, linear, base));
        return true;
    });
}

bool Fail(const std::shared_ptr<DocImpl>& d, const QString& message)
{
    if (d)
        if (auto a = d->app.lock())
            a->setError(message);
    return false;
}

// "Equation.3" objects: Word opens its editor on the new object, and so do we.
const bool kRegistered = [] {
    RegisterOleObjectHandler("Equation.3", [](const word::Range& at, const QString&) {
        auto d = at.Document().impl();
        if (!d || d->closed)
            return InlineShape();
        const int id = InsertEquation(d, at.Start(), at.End(), QString());
        if (!id)
            return InlineShape();
        EditEquation(d, id, true);
        return InlineShape(d, id);
    });
    return true;
}();

} // namespace

// ---------------------------------------------------------------- the window

EquationEditor::EquationEditor(const QString& linear, QWidget* parent) : QDialog(parent)
{
    (void)kRegistered;
    setWindowTitle(QStringLiteral("公式编辑器"));
    auto* layout = new QVBoxLayout(this);

    auto* templates = new QHBoxLayout;
    const struct
    {
        const char* label;
        const char* text; // \x01: where the insertion point goes
    } shapes[] = {
        {"分式", "(\x01)/()"}, {"根式", "√(\x01)"},  {"n次根式", "√(\x01&)"}, {"上标", "^(\x01)"},
        {"下标", "_(\x01)"},   {"圆括号", "(\x01)"}, {"方括号", "[\x01]"},    {"绝对值", "|\x01|"},
    };
    for (const auto& s : shapes) {
        auto* b = new QPushButton(QString::fromUtf8(s.label), this);
        b->setAutoDefault(false);
        const QString text = QString::fromUtf8(s.text);
        connect(b, &QPushButton::clicked, this, [this, text] { insertTemplate(text); });
        templates->addWidget(b);
    }
    layout->addLayout(templates);

    const auto palette = [this, layout](const QString& title, const std::vector<MathSymbol>& symbols) {
        layout->addWidget(new QLabel(title, this));
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        int i = 0;
        for (const MathSymbol& s : symbols) {
            const QString sym = QString::fromUtf8(s.symbol);
            auto* b = new QPushButton(sym, this);
            b->setAutoDefault(false);
            b->setFixedSize(30, 26);
            b->setToolTip(QStringLiteral("\\") + QLatin1String(s.name));
            b->setObjectName(QStringLiteral("symbol_") + QLatin1String(s.name));
            connect(b, &QPushButton::clicked, this, [this, sym] { insertTemplate(sym); });
            grid->addWidget(b, i / 15, i % 15);
            ++i;
        }
        layout->addLayout(grid);
    };
    palette(QStringLiteral("希腊字母"), GreekLetters());
    palette(QStringLiteral("运算符号"), MathOperators());

    layout->addWidget(new QLabel(QStringLiteral("公式（线性输入）："), this));
    input_ = new QLineEdit(linear, this);
    input_->setObjectName(QStringLiteral("linear"));
    QFont mono = input_->font();
    mono.setPointSizeF(mono.pointSizeF() * 1.2);
    input_->setFont(mono);
    layout->addWidget(input_);
    auto* help = new QLabel(QStringLiteral("a/b 分式　x^2 上标　x_1 下标　√(x) 根式　√(3&x) 三次根式　"
                                           "( ) [ ] | | 括号　{ } 只分组　\\alpha 希腊字母　\\times 运算符"),
                            this);
    help->setWordWrap(true);
    layout->addWidget(help);

    layout->addWidget(new QLabel(QStringLiteral("预览："), this));
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setMinimumSize(420, 90);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setAutoFillBackground(true);
    QPalette pal = preview_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    preview_->setPalette(pal);
    preview_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(preview_, 1);
    status_ = new QLabel(this);
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(input_, &QLineEdit::textChanged, this, &EquationEditor::refresh);
    refresh();
    input_->setFocus();
}

QString EquationEditor::linear() const
{
    return input_->text();
}

void EquationEditor::insertTemplate(const QString& text)
{
    const qsizetype mark = text.indexOf(QChar(1));
    QString t = text;
    t.remove(QChar(1));
    const int at = input_->cursorPosition();
    input_->insert(t);
    if (mark >= 0)
        input_->setCursorPosition(at + int(mark));
    input_->setFocus();
}

void EquationEditor::refresh()
{
    const QString text = input_->text();
    if (text.trimmed().isEmpty()) {
        preview_->setPixmap(QPixmap());
        preview_->setText(QStringLiteral("（空公式）"));
        status_->clear();
        return;
    }
    if (text.size() > 4000)
        status_->setText(QStringLiteral("公式太长，只预览前 4000 个字符"));
    else
        status_->clear();
    QFont f = font();
    f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("宋体")});
    f.setPointSizeF(20);
    const QImage img = RenderEq(MathToEqCode(ParseLinearMath(text)), f);
    preview_->setText(QString());
    preview_->setPixmap(QPixmap::fromImage(img));
}

// ---------------------------------------------------------------- objects

int InsertEquation(const std::shared_ptr<DocImpl>& d, int start, int end, const QString& linear)
{
    if (!d || d->closed)
        return 0;
    int id = 0;
    d->edit([&] {
        const int story = d->storyEnd();
        QTextCursor c(d->body());
        c.setPosition(std::clamp(start, 0, story - 1));
        c.setPosition(std::clamp(end, c.position(), story - 1), QTextCursor::KeepAnchor);
        const QTextCharFormat base = c.charFormat();
        id = d->model.newObjectId();
        c.insertText(QString(QChar::ObjectReplacementCharacter), MathFormat(d->model, id, linear, base));
        d->selection = c;
        d->selection.clearSelection();
        return true;
    });
    d->syncWindow();
    return id;
}

int EquationAt(const std::shared_ptr<DocImpl>& d, int pos)
{
    if (!d)
        return 0;
    const QTextCharFormat f = d->objectAt(pos);
    if (f.property(P_ObjKind).toInt() != Obj_Math)
        return 0;
    return f.property(P_ObjId).toInt();
}

EquationEditor* EditEquation(const std::shared_ptr<DocImpl>& d, int objId, bool dropIfEmpty)
{
    if (!d || d->closed)
        return nullptr;
    const int pos = PositionOf(d, objId);
    if (pos < 0) {
        Fail(d, QStringLiteral("要编辑的公式已不存在"));
        return nullptr;
    }
    QTextCursor c(d->body());
    c.setPosition(pos + 1);
    const QString xml = c.charFormat().property(P_ObjXml).toString();
    auto* ed = new EquationEditor(MathToLinear(OmmlToMath(xml)), d->window);
    ed->setAttribute(Qt::WA_DeleteOnClose);
    ed->setWindowFlag(Qt::Window);
    const std::weak_ptr<DocImpl> w = d;
    QObject::connect(ed, &QDialog::accepted, ed, [w, objId, ed] {
        auto doc = Live(w);
        if (doc && !SetEquation(doc, objId, ed->linear()))
            Fail(doc, QStringLiteral("公式所在的位置已被删除，公式没有写入文档"));
    });
    if (dropIfEmpty)
        QObject::connect(ed, &QDialog::rejected, ed, [w, objId] {
            auto doc = Live(w);
            if (!doc)
                return;
            const int at = PositionOf(doc, objId);
            if (at < 0 || !doc->model.objects.value(objId).linear.startsWith(kPlaceholder))
                return;
            doc->edit([&] {
                QTextCursor k(doc->body());
                k.setPosition(at);
                k.setPosition(at + 1, QTextCursor::KeepAnchor);
                k.removeSelectedText();
                return true;
            });
        });
    ed->show();
    ed->raise();
    ed->activateWindow();
    return ed;
}

} // namespace word
