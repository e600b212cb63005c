// Makes the sample data of the program folder: the bank 初中物理.QBD from the question source
// text (through the engine and the Word layer, as a teacher's save stores them), the settings
// file, the blank page and the two sounds. An existing bank or settings file is the user's and
// stays as it is.
//
//   make_sample <program folder> <question source> <template bank>
#include "controls/TestAn.h"
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "engine/sample/sample_documents.h"
#include "platform/ado/sql.h"
#include "platform/forms/listview.h"
#include "platform/forms/script.h"
#include "platform/forms/statusbar.h"
#include "platform/win/cp936.h"
#include "platform/win/profile.h"
#include "platform/word/docx.h"
#include "platform/word/view.h"
#include "platform/word/word.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtMath>
#include <cstdio>

namespace com {
std::atomic<long>& ServerLocks()
{
    static std::atomic<long> locks{0};
    return locks;
}
} // namespace com

namespace {

void say(const QString& s)
{
    std::fprintf(stderr, "make_sample: %s\n", s.toLocal8Bit().constData());
}

struct Question
{
    QMap<QString, QString> fields; // 章节, 题型, 能力, 套题, 知识, 答案
    QStringList text, answer;
    int line = 0;
};

struct Source
{
    QStringList chapters, sets, points, types, abilities;
    QList<Question> questions;
};

// The source: "[节名]" headings, one entry a line; questions as "key: value" lines, then
// "题目:" and "解析:" blocks, each question ended by a line "---". "#" starts a comment line.
bool readSource(const QString& path, Source& src)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    QString section, block;
    Question q;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Inside a document block "#" numbers a sub-question; elsewhere it starts a comment.
        if ((line.startsWith('#') && block.isEmpty()) || line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']') && block.isEmpty()) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        if (section != QStringLiteral("题")) {
            QStringList* list = section == "章节"   ? &src.chapters
                                : section == "套题" ? &src.sets
                                : section == "知识" ? &src.points
                                : section == "题型" ? &src.types
                                : section == "能力" ? &src.abilities
                                                    : nullptr;
            if (list && !line.isEmpty())
                list->append(line);
            continue;
        }
        if (line == "---") {
            if (!q.text.isEmpty())
                src.questions.append(q);
            q = Question();
            block.clear();
            continue;
        }
        if (line == "题目:" || line == "解析:") {
            block = line.chopped(1);
            if (q.line == 0)
                q.line = i + 1;
            continue;
        }
        if (block == "题目")
            q.text << line;
        else if (block == "解析")
            q.answer << line;
        else if (const qsizetype colon = line.indexOf(':'); colon > 0)
            q.fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    if (!q.text.isEmpty())
        src.questions.append(q);
    return true;
}

bool makeBank(const QString& bankFile, const Source& src, const QString& work)
{
    com::Ptr<clsRegEx> engine(new clsRegEx);
    if (!engine->OpenMdbConn(bankFile)) {
        say("the new bank does not open: " + engine->LastDbError());
        return false;
    }
    auto insert = [&](const QString& table, const QString& columns, const QStringList& values) {
        QStringList quoted;
        for (const QString& v : values)
            quoted << sql::text(v);
        if (!engine->TkUpdate("Insert into " + table + "(" + columns + ") Values(" + quoted.join(',') + ")"))
            say(table + ": " + engine->LastDbError());
    };
    for (const QString& l : src.chapters)
        insert("章节表", "篇,章,章节", l.split('|'));
    for (const QString& l : src.sets)
        insert("套题表", "模块,套题", l.split('|'));
    for (const QString& l : src.points)
        insert("知识表", "章节,知识", l.split('|'));
    for (const QString& l : src.types) {
        const QStringList f = l.split('|');
        engine->TkUpdate("Insert into 题型表(题型,第一卷,默认) Values(" + sql::text(f.value(0)) + "," +
                         (f.value(1) == "是" ? "1" : "0") + "," + sql::text(f.value(2)) + ")");
    }
    for (const QString& l : src.abilities)
        insert("能力表", "能力", {l});

    QWidget window;
    forms::ListView types, list;
    forms::StatusBar bar;
    for (int i = 0; i < 5; ++i)
        bar.Panels().Add();
    engine->ComboMdb("题型", nullptr, &types);
    engine->TxListObj(&types);
    engine->ListVObj(&list);
    int saved = 0;
    for (const Question& q : src.questions) {
        const QString qFile = work + "/question.docx", aFile = work + "/answer.docx";
        if (!sample::writeDocument(qFile, q.text) ||
            (!q.answer.isEmpty() && !sample::writeDocument(aFile, q.answer))) {
            say(QStringLiteral("line %1: the documents could not be written").arg(q.line));
            continue;
        }
        word::DocumentPane questionPane(&window), answerPane(&window);
        questionPane.CreateEmbed(qFile);
        if (!q.answer.isEmpty())
            answerPane.CreateEmbed(aFile);
        bar.Panels().Item(1)->Text("章节名是：" + q.fields.value("章节"));
        bar.Panels().Item(3)->Text(q.fields.value("题型") + "@" + q.fields.value("能力"));
        bar.Panels().Item(4)->Text(q.fields.value("套题").isEmpty() ? QString()
                                                                    : "套题名是：" + q.fields.value("套题"));
        bar.Panels().Item(5)->Text(q.fields.value("知识").isEmpty() ? QString()
                                                                    : "知识点是：" + q.fields.value("知识"));
        // The answer panel as the teacher fills it: one box per item of the answer.
        TestAnArray boxes{new controls::TestAn(&window)};
        const QString answer = q.fields.value("答案");
        if (answer.startsWith('@')) {
            const QStringList items = answer.mid(1).split('@');
            for (int i = 0; i < items.size(); ++i) {
                if (i > 0)
                    boxes << new controls::TestAn(&window);
                boxes[i]->Value(items[i]);
            }
        } else {
            boxes.first()->Value(answer);
        }
        // Similar questions are confirmed, as the teacher would.
        forms::script::Reset();
        for (int i = 0; i < 3; ++i)
            forms::script::QueueOk();
        const QString result = engine->SaveToMdb(boxes, &questionPane, &answerPane, &bar,
                                                 engine->FindFirstTx(q.fields.value("题型")), 0);
        qDeleteAll(boxes);
        if (result.isEmpty())
            ++saved;
        else
            say(QStringLiteral("line %1: not saved: %2").arg(q.line).arg(result));
    }
    forms::script::Reset();
    engine->CloseMdbConn();
    say(QStringLiteral("%1 of %2 questions saved").arg(saved).arg(src.questions.size()));
    return saved == src.questions.size();
}

void writeSettings(const QString& ini)
{
    const struct
    {
        const char *section, *key, *value;
    } values[] = {
        {"试卷", "试卷名", "初中物理试卷"},
        {"试卷", "试卷头", "学号：________  姓名：________  班级：________"},
        // The import's answer marks, 4 characters each, and what may follow a question number.
        {"试卷", "答案标志", "参考答案【答案】"},
        {"自动拖放", "文档分离符", "．.、"},
        {"初中物理幻灯", "选择题:1", ""},
        // One character a button; the section's last key gets no tab, so a closing key ends it.
        {"常用符号", "标注", "①②③④⑤⑥⑦⑧⑨⑩"},
        {"常用符号", "单位", "㎏㎎㎞㎝㎜㎡㏄℃Ω°′″‰"},
        {"常用符号", "希腊字母", "αβγδεζηθλμνξπρστφχψωΔΣΦΩ"},
        {"常用符号", "数学", "±×÷≈≠≤≥∞√∠⊥∥△∽≌∴∵"},
        {"常用符号", "结束", "1"},
        // Each key is a text the clean-up removes; the section's last key is not used.
        {"网站标志", "http://", "1"},
        {"网站标志", "https://", "1"},
        {"网站标志", "www.", "1"},
        {"网站标志", "结束", "1"},
    };
    for (const auto& v : values)
        win::WritePrivateProfileString(QString::fromUtf8(v.section), QString::fromUtf8(v.key),
                                       QString::fromUtf8(v.value), ini);
}

// 16-bit mono PCM at 22050 Hz: tones of (frequency, seconds), each faded in and out.
QByteArray wave(const QList<QPair<double, double>>& tones)
{
    constexpr int rate = 22050;
    QByteArray pcm;
    for (const auto& [freq, secs] : tones) {
        const int n = int(rate * secs);
        for (int i = 0; i < n; ++i) {
            const double fade = std::min({1.0, i / (rate * 0.01), (n - i) / (rate * 0.01)});
            const qint16 s = qint16(12000 * fade * std::sin(2 * M_PI * freq * i / rate));
            pcm.append(char(s & 0xff)).append(char((s >> 8) & 0xff));
        }
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, '\0');
        b[0] = char(v & 0xff);
        b[1] = char(v >> 8);
        return b;
    };
    return QByteArray("RIFF") + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
           le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The registry and settings of this run stay in a throwaway root.
    QTemporaryDir root, work;
    const QStringList args = sample::ToolArguments(argc, argv, root);
    if (args.isEmpty()) {
        say("usage: make_sample <program folder> <question source> <template bank>");
        return 2;
    }
    const QString dist = args[0], sourceFile = args[1], templateBank = args[2];
    const QString data = dist + "/data";

    if (!QFile::exists(data + "/sysFile.ini"))
        writeSettings(data + "/sysFile.ini");
    writeBytes(data + "/对.WAV", wave({{880, 0.12}, {1320, 0.18}}));
    writeBytes(data + "/错.WAV", wave({{330, 0.15}, {220, 0.3}}));
    if (!sample::writeDocument(data + "/A4页面.doc", {QString()}))
        say("the blank page could not be written");

    const QString bank = data + "/初中物理.QBD";
    if (QFile::exists(bank))
        return 0;
    Source src;
    if (!readSource(sourceFile, src)) {
        say("cannot read " + sourceFile);
        return 0;
    }
    // Made aside and moved in only when every question is in.
    QDir().mkpath(work.path() + "/data");
    const QString made = work.path() + "/data/初中物理.QBD";
    if (!QFile::copy(templateBank, made)) {
        say("cannot copy the template bank");
        return 0;
    }
    QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (makeBank(made, src, work.path()))
        QFile::copy(made, bank);
    else
        say("the sample bank was not made");
    return 0;
}
