// The bank connection, the SQL channel and compaction.
#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Paths come as the system writes them, with "\" or "/"; the last of either separates the file.
qsizetype lastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
}

// A folder as the system names it, to the real folder: "/" separators, names matched
// ignoring case, a relative folder taken from the current one. Ends with "/".
QString realFolder(const QString& folder)
{
    QString p = folder;
    p.replace('\\', '/');
    if (!QDir::isAbsolutePath(p))
        p = QDir::current().absoluteFilePath(p);
    p = win::FixPath(p);
    return p.endsWith('/') ? p : p + "/";
}

QString realFile(const QString& path)
{
    const qsizetype sep = lastSeparator(path);
    const QString name = path.mid(sep + 1);
    const QString folder = sep >= 0 ? realFolder(path.left(sep + 1)) : realFolder(QString());
    return win::JoinPath(folder.size() > 1 ? folder.chopped(1) : folder, name);
}

// A bank holds all of its tables; a resource library at least one of its own.
bool holdsBankOrLibrary(ado::Connection& conn)
{
    bool ok = false;
    ado::Recordset rs = conn.Execute("select name from sqlite_master where type='table'", nullptr, &ok);
    if (!ok || rs.State() != ado::adStateOpen)
        return false;
    QSet<QString> tables;
    for (; !rs.EOF(); rs.MoveNext())
        tables.insert(rs.Fields(0).Value().toString().toLower());
    rs.Close();
    static const QStringList bank{"文件表", "题型表", "能力表", "章节表", "套题表", "知识表"};
    static const QStringList library{"作图表", "元素表", "文档章", "文档表"};
    const bool isBank =
        std::all_of(bank.begin(), bank.end(), [&](const QString& t) { return tables.contains(t.toLower()); });
    const bool isLibrary = std::any_of(library.begin(), library.end(),
                                       [&](const QString& t) { return tables.contains(t.toLower()); });
    return isBank || isLibrary;
}

} // namespace

ado::Connection& clsRegEx::conn()
{
    if (!m_MdbConn)
        m_MdbConn = std::make_unique<ado::Connection>();
    return *m_MdbConn;
}

void clsRegEx::noteResult(bool ok)
{
    if (ok) {
        lastDbError_.clear();
        return;
    }
    lastDbError_ = conn().LastError();
    if (lastDbError_.isEmpty())
        lastDbError_ = conn().State() == ado::adStateOpen ? QStringLiteral("数据库操作失败")
                                                          : QStringLiteral("数据库未打开");
}

bool clsRegEx::OpenMdbConn(const QString& SFilePath)
{
    if (m_MdbConn && !m_MdbConn->ConnectionString().isEmpty())
        CloseMdbConn();

    const qsizetype sep = lastSeparator(SFilePath);
    const QString name = SFilePath.mid(sep + 1);
    if (name.size() < 4) {
        CloseMdbConn();
        lastDbError_ = QStringLiteral("题库文件名无效");
        return false;
    }
    FileMdb_ = name.chopped(4);
    m_MdbFolder = sep >= 0 ? realFolder(SFilePath.left(sep + 1)) : QString();

    // The path is handed over as a path: nothing in it can add connection properties.
    const QString file = realFile(SFilePath);
    if (!QFileInfo(file).isFile()) {
        CloseMdbConn();
        lastDbError_ = QStringLiteral("题库文件不存在");
        return false;
    }
    if (!conn().Open(file, ado::adModeShareExclusive)) {
        noteResult(false);
        CloseMdbConn();
        return false;
    }
    if (!holdsBankOrLibrary(conn())) {
        CloseMdbConn();
        lastDbError_ = QStringLiteral("不是有效的题库文件");
        return false;
    }
    qbcore::TempDoc1() = m_MdbFolder + "temp1.doc";
    qbcore::TempDoc2() = m_MdbFolder + "temp2.doc";
    lastDbError_.clear();
    return true;
}

void clsRegEx::CloseMdbConn()
{
    if (m_MdbConn)
        m_MdbConn->Close();
    m_MdbConn.reset();
}

std::shared_ptr<ado::Recordset> clsRegEx::TkRecord()
{
    bool ok = false;
    auto rs = std::make_shared<ado::Recordset>(conn().Execute(strSQL_, nullptr, &ok));
    noteResult(ok);
    if (!ok)
        return nullptr;
    return rs;
}

bool clsRegEx::TkUpdate(const QString& mstrSQL)
{
    bool ok = false;
    qint64 affected = 0;
    conn().Execute(mstrSQL, &affected, &ok);
    noteResult(ok);
    return ok;
}

bool clsRegEx::JRODBP(const QString& mFiLPath)
{
    const QString target = realFile(mFiLPath);
    const QFileInfo info(target);
    if (info.fileName().isEmpty() || !info.isFile())
        return false;
    // The compacted copy is made beside the file it replaces, so the final rename stays on one
    // file system; the original is not touched until the copy is complete. Its folder is new and
    // ours alone: no file already there (a bank named Temp<name>, say) is ever touched.
    QTemporaryDir scratch(info.absolutePath() + "/.compact-XXXXXX");
    if (!scratch.isValid())
        return false;
    const QString temp = scratch.filePath(info.fileName());
    if (!ado::CompactDatabase(target, temp))
        return false;
    QFile::setPermissions(temp, QFile::permissions(target));
    return ado::ReplaceFile(temp, target);
}
