// Paper documents in Word: finding, opening or creating a paper, and placing type headings and
// questions in it.
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/paper_text.h"
#include "platform/word/word.h"

#include <QDir>
#include <QFileInfo>

namespace {

using qbpaper::headingType;

// A name that can stand as one file name in the WordFile folder.
bool isFileName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    return true;
}

// The start of the paragraph that holds position pos.
int paragraphStart(const word::Document& doc, int pos)
{
    const word::Paragraphs ps = doc.Range(pos, pos).Paragraphs();
    return ps.Count() > 0 ? ps.Item(1).Range().Start() : pos;
}

// The start of the type's heading paragraph: by its bookmark, else by the type name its text
// carries; -1 when the paper has none.
int findHeading(const word::Document& doc, const QString& type)
{
    if (type.isEmpty())
        return -1;
    if (word::Bookmark b = doc.Bookmarks().Item(type); !b.IsNull())
        return paragraphStart(doc, b.Start());
    for (const word::Paragraph& p : doc.Paragraphs().all()) {
        const QString name = headingType(p.Range().Text());
        if (!name.isNull() && name.compare(type, Qt::CaseInsensitive) == 0)
            return p.Range().Start();
    }
    return -1;
}

} // namespace

QString clsRegEx::paperPath(const QString& StrDa)
{
    const QString name = ActivWordFile_ + StrDa;
    if (!isFileName(ActivWordFile_) || !isFileName(name)) {
        msGBoxXP(
            QStringLiteral("试卷名《") + name +
                QStringLiteral("》不能用作文件名：不能为空，也不能含有 / \\ .. 或 : * ? \" < > | 等字符。"),
            4, false, QString());
        return {};
    }
    if (m_MdbFolder.size() < 5) {
        msGBoxXP(QStringLiteral("还没有打开题库，找不到试卷文件夹 WordFile。"), 4, false, QString());
        return {};
    }
    // Banks lie in the program folder's data folder; papers beside it in WordFile.
    const QString folder = m_MdbFolder.chopped(5) + QStringLiteral("WordFile/");
    if (!QDir().mkpath(folder)) {
        msGBoxXP(QStringLiteral("无法建立试卷文件夹《") + QDir::toNativeSeparators(folder) +
                     QStringLiteral("》。"),
                 4, false, QString());
        return {};
    }
    QString ext = FileKzm_;
    if (ext.isEmpty())
        ext = FileKzm();
    return QFileInfo(folder + name + ext).absoluteFilePath();
}

void clsRegEx::WordActiv(const QString& StrDa)
{
    word::Application* app = GETWord();
    if (!app)
        return;
    const QString path = paperPath(StrDa);
    if (path.isEmpty())
        return;

    for (word::Document d : app->Documents().all())
        if (d.FullName() == path) {
            d.Activate();
            if (!app->Visible())
                app->Visible(true);
            return;
        }

    app->Visible(true);
    // A paper on disk is the teacher's work: open it, never write a new one over it.
    if (QFileInfo(path).exists()) {
        if (app->Documents().Open(path).IsNull())
            msGBoxXP(QStringLiteral("试卷《") + QDir::toNativeSeparators(path) +
                         QStringLiteral("》打不开：") + app->LastError(),
                     4, false, QString());
        return;
    }

    // A blank document on the Normal template.
    word::Document doc = app->Documents().Add(QString(), false, 0);
    if (doc.IsNull() || !doc.SaveAs(path)) {
        msGBoxXP(QStringLiteral("无法建立试卷《") + QDir::toNativeSeparators(path) + QStringLiteral("》：") +
                     app->LastError(),
                 4, false, QString());
        return;
    }
    const QString title = ActivWordFile_ + StrDa;
    word::Selection s = app->Selection();
    s.ParagraphFormat().Alignment(word::wdAlignParagraphCenter);
    s.Font().Size(18);
    s.Font().Bold(word::True);
    s.TypeText(title + QChar(10));
    s.Font().Size(10);
    s.Font().Bold(word::False);
    if (StrDa != QStringLiteral("多维表"))
        s.TypeText(ActivWordbiaot_ + QStringLiteral("\r\n"));
    s.ParagraphFormat().Alignment(word::wdAlignParagraphLeft);

    word::View view = doc.ActiveWindow().ActivePane().View();
    view.Type(word::wdPrintView);
    view.SeekView(word::wdSeekCurrentPageHeader);
    s.HeaderFooter().Range().InsertBefore(title);
    view.SeekView(word::wdSeekCurrentPageFooter);
    view.SeekView(word::wdSeekMainDocument);
    s.PageSetup().DifferentFirstPageHeaderFooter(word::True);
    s.EndKey(word::wdStory);
}

word::Document clsRegEx::activatePaper(const QString& StrDa)
{
    const QString path = paperPath(StrDa);
    if (path.isEmpty())
        return {};
    WordActiv(StrDa);
    word::Application* app = GETWord();
    const word::Document doc = app ? app->ActiveDocument() : word::Document();
    // Otherwise WordActiv has said why.
    return !doc.IsNull() && doc.FullName() == path ? doc : word::Document();
}

void clsRegEx::WordTest(const QString& mFindTx, const QString& BiaoTou, bool AfterOrBefore, int32_t TestNo)
{
    word::Application* app = GETWord();
    if (!app)
        return;
    word::Document doc = app->ActiveDocument();
    if (doc.IsNull())
        return;
    word::Selection s = app->Selection();

    if (mFindTx.isEmpty() || findHeading(doc, mFindTx) < 0) {
        s.EndKey(word::wdStory);
        if (s.Range().Paragraphs().Count() > 0 &&
            !s.Range().Paragraphs().Item(1).Range().Text().trimmed().isEmpty())
            s.TypeParagraph();
        const int start = s.Start();
        s.Font().Size(14);
        s.Fields().Add(s.Range(), word::wdFieldEmpty, QStringLiteral("AUTONUM \\* CHINESENUM3"), false);
        s.EndKey(word::wdStory);
        const int numeralEnd = s.Start();
        const QString text =
            BiaoTou.size() == 3 ? BiaoTou + QStringLiteral("，10小题，每小题4分，共计40分。") : BiaoTou;
        s.TypeText(QStringLiteral("、") + text + QStringLiteral("\r\n"));
        s.Font().Size(10);
        // A type name Word refuses as a bookmark leaves the heading found by its text.
        if (word::Bookmarks::ValidName(mFindTx))
            doc.Bookmarks().Add(mFindTx, doc.Range(start, numeralEnd));
        s.Bookmarks().ShowHidden(true);
    }
    if (TestNo <= 0)
        return;

    const int heading = findHeading(doc, mFindTx);
    int at = -1;
    bool inserted = false;
    if (heading >= 0) {
        const word::Paragraph hp = doc.Range(heading, heading).Paragraphs().Item(1);
        if (AfterOrBefore) {
            at = hp.Range().End();
        } else {
            for (const word::Field& f : doc.Fields().all())
                if (f.Type() == word::wdFieldAutoNum && f.Result().Start() >= hp.Range().End()) {
                    at = paragraphStart(doc, f.Result().Start());
                    break;
                }
        }
    }
    if (at < 0 || at >= doc.Content().End()) {
        s.EndKey(word::wdStory);
        if (!s.Range().Paragraphs().Item(1).Range().Text().trimmed().isEmpty())
            s.TypeParagraph();
    } else {
        // A paragraph of its own, before the one that stood here.
        inserted = doc.Range(at, at).InsertBefore(QStringLiteral("\r"));
        s.SetRange(at, at);
    }

    s.Font().Size(10);
    s.ParagraphFormat().Alignment(word::wdAlignParagraphLeft);
    if (!m_TaoTiPrefix.endsWith(QChar('@')))
        s.Fields().Add(s.Range(), word::wdFieldEmpty, QStringLiteral("LISTNUM LegalDefault"), false);
    s.Font().Hidden(word::True);
    s.TypeText(QStringLiteral("@%1)").arg(TestNo));
    s.Font().Hidden(word::False);
    if (IsNotTaoTiMing_ && !m_TaoTiPrefix.isEmpty())
        s.TypeText(m_TaoTiPrefix.chopped(1));
    s.InsertFile(qbcore::TempDoc1(), QString(), false);
    // The inserted document brings its own paragraph end; the one made for it goes.
    if (inserted && s.Start() + 1 < doc.Content().End() && doc.Range(s.Start(), s.Start() + 1).Text() == "\r")
        doc.Range(s.Start(), s.Start() + 1).Delete();
    s.HomeKey(word::wdStory);
}
