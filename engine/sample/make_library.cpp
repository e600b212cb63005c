// Makes the sample resource library of the program folder, 初中物理资源.QBD, from its source text
// (through the engine, as the document manager and the drawing board store them). An existing
// library is the user's and stays as it is.
//
//   make_library <program folder> <library source> <template library>
#include "engine/clsRegEx_impl.h"
#include "engine/sample/sample_documents.h"
#include "platform/ado/sql.h"
#include "platform/forms/script.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
    std::fprintf(stderr, "make_library: %s\n", s.toLocal8Bit().constData());
}

struct Entry
{
    QMap<QString, QString> fields; // 节, 名称, 类型, 日期 or 类别
    QStringList content;
    int line = 0;
};

struct Source
{
    QStringList folders; // 章|节
    QList<Entry> documents, drawings;
};

// "[目录]", "[文档]" and "[作图]" sections; entries as "key: value" lines, then "内容:" and its
// lines, each entry ended by "---". "#" starts a comment line outside the content.
bool readSource(const QString& path, Source& src)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    QString section;
    bool inContent = false;
    Entry e;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || (line.startsWith('#') && !inContent))
            continue;
        if (!inContent && (line == QStringLiteral("[目录]") || line == QStringLiteral("[文档]") ||
                           line == QStringLiteral("[作图]"))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        if (section == QStringLiteral("目录")) {
            src.folders << line;
            continue;
        }
        if (line == "---") {
            (section == QStringLiteral("作图") ? src.drawings : src.documents).append(e);
            e = Entry();
            inContent = false;
            continue;
        }
        if (e.line == 0)
            e.line = i + 1;
        if (inContent) {
            e.content << line;
        } else if (line == QStringLiteral("内容:")) {
            inContent = true;
        } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
            e.fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
    }
    return true;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The document's file in `work`, dated as the source says.
QString documentFile(const Entry& d, const QString& work)
{
    const QString type = d.fields.value(QStringLiteral("类型")).toUpper();
    const QString file = work + "/document." + type.toLower();
    QFile::remove(file);
    bool ok = false;
    if (type == QStringLiteral("DOCX"))
        ok = sample::writeDocument(file, d.content);
    else if (type == QStringLiteral("PNG"))
        ok = writeBytes(file, sample::figure(d.content.value(0)));
    else
        ok = writeBytes(file, d.content.join('\n').toUtf8() + '\n');
    if (!ok)
        return {};
    const QDate date = QDate::fromString(d.fields.value(QStringLiteral("日期")), Qt::ISODate);
    if (date.isValid()) {
        QFile f(file);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QDateTime(date, QTime(9, 0)), QFileDevice::FileModificationTime);
    }
    return file;
}

bool makeLibrary(const QString& libraryFile, const Source& src, const QString& work)
{
    com::Ptr<clsRegEx> engine(new clsRegEx);
    if (!engine->OpenMdbConn(libraryFile)) {
        say("the new library does not open: " + engine->LastDbError());
        return false;
    }
    bool ok = true;
    for (const QString& l : src.folders) {
        const QStringList f = l.split('|');
        if (!engine->TkUpdate("Insert into 文档章(章,节) Values(" + sql::text(f.value(0)) + "," +
                              sql::text(f.value(1)) + ")")) {
            say("文档章: " + engine->LastDbError());
            ok = false;
        }
    }
    auto count = [&engine](const QString& table) {
        engine->strSQL("select count(*) from " + table);
        auto rs = engine->TkRecord();
        return rs && !rs->EOF() ? rs->Fields(0).Value().toInt() : -1;
    };
    for (const Entry& d : src.documents) {
        const QString file = documentFile(d, work);
        const int before = count("文档表");
        if (!file.isEmpty())
            engine->SaveWG(QString(), file, d.fields.value(QStringLiteral("节")),
                           d.fields.value(QStringLiteral("名称")),
                           d.fields.value(QStringLiteral("类型")).toUpper());
        if (file.isEmpty() || count("文档表") != before + 1) {
            say(QStringLiteral("line %1: the document was not stored").arg(d.line));
            ok = false;
        }
    }
    for (const Entry& d : src.drawings) {
        const QString file = work + "/category.docx";
        const int before = count("作图表");
        bool figures = !d.content.isEmpty();
        for (const QString& l : d.content)
            figures = figures && l.startsWith(QStringLiteral("[图]"));
        if (figures ? sample::writeFigures(file, d.content) : sample::writeDocument(file, d.content))
            engine->SavePic(QString(), file, d.fields.value(QStringLiteral("类别")));
        if (count("作图表") != before + 1) {
            say(QStringLiteral("line %1: the drawing category was not stored").arg(d.line));
            ok = false;
        }
    }
    engine->CloseMdbConn();
    say(QStringLiteral("%1 documents and %2 drawing categories")
            .arg(src.documents.size())
            .arg(src.drawings.size()));
    return ok;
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
        say("usage: make_library <program folder> <library source> <template library>");
        return 2;
    }
    const QString dist = args[0], sourceFile = args[1], templateLibrary = args[2];
    const QString data = dist + "/data";

    const QString library = data + "/初中物理资源.QBD";
    if (QFile::exists(library))
        return 0;
    Source src;
    if (!readSource(sourceFile, src)) {
        say("cannot read " + sourceFile);
        return 1;
    }
    // Made aside and moved in only when everything is in.
    const QString made = work.path() + "/初中物理资源.QBD";
    if (!QFile::copy(templateLibrary, made)) {
        say("cannot copy the template library");
        return 1;
    }
    QFile::setPermissions(made, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!makeLibrary(made, src, work.path()) || !QFile::copy(made, library)) {
        say("the sample library was not made");
        return 1;
    }
    return 0;
}
