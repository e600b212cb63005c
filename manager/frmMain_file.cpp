// The bank file menu: the own subject bank, opening, importing, exporting by number, the
// maintenance dialog and the two exits.
#include "manager/basCON.h"
#include "manager/frmMain.h"
#include "manager/frmReg.h"
#include "manager/frmuPZip.h"

#include "engine/Engine.h"
#include "engine/Startup.h"
#include "platform/forms/doevents.h"
#include "platform/win/paths.h"
#include "platform/win/vb.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString dataFile(const QString& name)
{
    return win::AppPath() + "/data/" + name;
}

// The export bound after > or <: blanks, a sign, digits and one point; words a number parser
// would also take (inf, nan, exponents) are no question number.
bool numericText(const QString& s)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    return number.match(s.trimmed()).hasMatch();
}

// The template bank copied to `target`; false, and the teacher told why, when it cannot be.
bool copyTemplate(com::Ptr<_clsRegEx>& e, const QString& target)
{
    if (win::FileCopy(win::AppPath() + "/MSADOX.dll", target))
        return true;
    e->msGBoxXP(QStringLiteral("无法建立题库文件《") + QFileInfo(target).fileName() +
                    QStringLiteral("》：模板题库MSADOX.dll不能复制，请检查程序文件夹和磁盘空间！"),
                5, false, QString());
    return false;
}

} // namespace

void frmMain::mnuFile_Click(int Index)
{
    auto& e = Engine();
    switch (Index) {
    case 1: {
        if (!e)
            return;
        const QString p = dataFile(QStringLiteral("自定学科.QBD"));
        // The open bank cannot be replaced under itself.
        if (e->FileMdb() == QStringLiteral("自定学科")) {
            e->msGBoxXP(QStringLiteral("自定学科是正在打开的学科，不能重新建立！请先打开其他学科。"), 5,
                        false, QString());
            return;
        }
        const QString backup = p + QStringLiteral(".bak");
        const bool existed = QFileInfo::exists(p);
        if (existed) {
            if (!e->msGBoxXP(QStringLiteral("对不起，已经建立自定学科，你确信需要重新建立吗？"), 5, true,
                             QStringLiteral("确信需要重新建立自定学科吗？")))
                return;
            // The old bank is kept beside it until the next rebuild.
            QFile::remove(backup);
            if (!QFile::rename(p, backup)) {
                e->msGBoxXP(QStringLiteral("无法把原来的自定学科改名为《自定学科.QBD.bak》保存，"
                                           "自定学科没有重新建立！"),
                            5, false, QString());
                return;
            }
        }
        if (!copyTemplate(e, p)) {
            if (existed)
                QFile::rename(backup, p);
            return;
        }
        QFile(p).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QString& target = p;
        e->TkUpdate(QStringLiteral("INSERT INTO [") + target +
                    QStringLiteral("].题型表(题型,默认,第一卷) SELECT 题型,默认,第一卷 FROM 题型表"));
        e->TkUpdate(QStringLiteral("INSERT INTO [") + target +
                    QStringLiteral("].能力表(能力) SELECT 能力 FROM 能力表"));
        if (!e->OpenMdbConn(target)) {
            Form_Unload();
            return;
        }
        ForgetBank();
        // The rows of the new bank carry numbers of their own.
        RefillAbilities();
        RefillTypes();
        ShowChapters();
        munPpt_Click(0);
        break;
    }
    case 2: {
        auto* chooser = new frmReg;
        chooser->ShowModal();
        chooser->deleteLater();
        break;
    }
    case 4: {
        if (!e)
            return;
        QString path;
        if (!e->GetDBName(QStringLiteral("QBD"), path, QStringLiteral("打开导入文件！"), forms::hWnd(this),
                          true))
            return;
        const QString name = QFileInfo(win::FixPath(path)).fileName();
        const QString part = vb::Left(name, name.size() - 4);
        if (vb::Left(part, 4) != e->FileMdb()) {
            e->msGBoxXP(QStringLiteral("对不起，打开数据库不是本系统的资源文件，不能导入！"), 5, false,
                        QString());
            return;
        }
        if (!e->msGBoxXP(QStringLiteral("你确定要将《") + part + QStringLiteral("》导入到现有数据库中吗？"),
                         2, true, QStringLiteral("注意：只有相同的文件结构才能导入到目标数据库！")))
            return;
        e->INputQBD(path, true, basCON::ListQuery);
        ShowChapters();
        break;
    }
    case 7: {
        if (!e || tvwC->Nodes().Count() == 0)
            return;
        if (!e->msGBoxXP(QStringLiteral("确实要将进行编号导出吗？"), 2, true, QString()))
            return;
        tvwC->Checkboxes(false);
        const QString s = e->InputBoxXP(QStringLiteral("请在编号前输入运算符：大于>、小于<、介于-"),
                                        QStringLiteral("试题编号输入介于的方法是2-500"), QString(), true);
        const int k = static_cast<int>(s.indexOf('-')) + 1;
        QString statement;
        int32_t low = 0, high = 0;
        if ((s.startsWith('>') || s.startsWith('<')) && k == 0 && numericText(s.mid(1))) {
            statement = QStringLiteral("select * from 文件表 where 编号") + s.left(1) +
                        QString::number(s.mid(1).trimmed().toDouble(), 'g', 17);
        } else if (k > 0 && QueryRange(s, &low, &high)) {
            statement = QStringLiteral("select * from 文件表 where 编号 BeTween ") + QString::number(low) +
                        QStringLiteral(" AND ") + QString::number(high);
        } else {
            e->msGBoxXP(QStringLiteral("请按正确格式输入运算符(大于>、小于<、介于-)和试题编号！"), 5, false,
                        QStringLiteral("提示：试题编号输入介于的方法是2-500"));
            return;
        }
        basCON::ListQuery = statement;
        const QString f = e->FileMdb() + QStringLiteral("导出.QBD");
        const QString target = dataFile(f);
        if (!QFileInfo::exists(target)) {
            if (!copyTemplate(e, target))
                return;
        } else if (e->msGBoxXP(QStringLiteral("数据库") + f +
                                   QStringLiteral("已存在，哪么是新建还是导出到其中！"),
                               2, true, QStringLiteral("提示:数据库已存在，选择“确定”将新建文件"))) {
            QFile::remove(target);
            if (!copyTemplate(e, target))
                return;
        }
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        MousePointer(11);
        e->INputQBD(win::AppPath() + "\\data\\" + f, false, basCON::ListQuery);
        MousePointer(0);
        break;
    }
    case 11:
    case 12:
    case 13:
        basCON::ZipMode = QString::number(Index - 7);
        frmuPZip::Open();
        break;
    case 15:
    case 16:
        // A paper still being written (its member letting events through) is finished first.
        forms::WhenNoDoEvents(this, [this, Index] { exitCommand(Index); });
        break;
    default:
        break; // 8, 9 and 17 have no command
    }
}

void frmMain::exitCommand(int Index)
{
    auto& e = Engine();
    if (Index == 15) {
        if (e) {
            const bool save =
                e->msGBoxXP(QStringLiteral("选择《确定》保存打开的文档，选择《退出》不保存打开的文档！"), 2,
                            true, QStringLiteral("请选择退出前对打开文档的处理！"));
            // A close request ended the box unanswered: the program's end keeps the documents.
            if (!startup::CloseRequested())
                e->CloSeWord(save);
        }
    } else {
        if (e &&
            !e->msGBoxXP(
                QStringLiteral("选择《确定》不关闭打开的WORD文档，选择《退出》关闭不保存打开的文档！"), 2,
                true, QStringLiteral("请选择退出前对打开文档的处理！")) &&
            !startup::CloseRequested())
            e->CloSeWord(false);
    }
    Form_Unload();
}
