// Copying questions and their category rows between the open bank and another bank file.
#include "engine/clsRegEx_impl.h"
#include "platform/ado/sql.h"
#include "platform/forms/progressbar.h"
#include "platform/win/paths.h"

#include <QFileInfo>

namespace {

// The copied fields of a question, in the order they are written.
const QStringList kQuestionFields{"章节",  "题型", "能力", "内容", "答案1",
                                  "答案2", "套题", "知识", "检录", "TypeBlo"};

} // namespace

void clsRegEx::INputQBD(const QString& DbNameP, bool QBDBlo, const QString& SQLdb)
{
    const QString other = win::FixPath(DbNameP);
    const QString otherName = QFileInfo(other).completeBaseName();
    if (conn().State() != ado::adStateOpen) {
        msGBoxXP(QStringLiteral("没有打开的题库，不能与《") + otherName + QStringLiteral("》交换试题！"), 5,
                 false, QString());
        return;
    }
    const QString self = QFileInfo(conn().ConnectionString()).canonicalFilePath();
    if (!self.isEmpty() && QFileInfo(other).canonicalFilePath() == self) {
        msGBoxXP(QStringLiteral("《") + otherName +
                     (QBDBlo ? QStringLiteral("》是正在打开的题库，不能导入到它自身！")
                             : QStringLiteral("》是正在打开的题库，不能导出到它自身！")),
                 5, false, QString());
        return;
    }
    auto second = std::make_unique<ado::Connection>();
    if (!second->Open(other, ado::adModeShareDenyNone)) {
        const QString why = second->LastError();
        msGBoxXP(QStringLiteral("无法打开题库《") + otherName + QStringLiteral("》") +
                     (why.isEmpty() ? QString() : QStringLiteral("：") + why) + QStringLiteral("！"),
                 5, false, QString());
        return;
    }

    ado::Connection& sendConn = QBDBlo ? *second : conn();
    ado::Connection& receiveConn = QBDBlo ? conn() : *second;
    const QString sendSql = QBDBlo ? QStringLiteral("select * from 文件表") : SQLdb;
    int copied = 0, skipped = 0;
    bool readable = true;
    QString unreadable;
    {
        ado::Recordset send, receive;
        const bool sendOpen = send.Open(sendSql, sendConn, ado::adOpenKeyset, ado::adLockPessimistic);
        if (!sendOpen)
            unreadable = sendConn.LastError();
        const bool receiveOpen = sendOpen && receive.Open("select * from 文件表", receiveConn,
                                                          ado::adOpenKeyset, ado::adLockPessimistic);
        if (sendOpen && !receiveOpen)
            unreadable = receiveConn.LastError();
        readable = sendOpen && receiveOpen;
        if (sendOpen && receiveOpen) {
            if (VaBarObj_) {
                VaBarObj_->Visible(true);
                VaBarObj_->Value(1);
                VaBarObj_->Max(static_cast<int32_t>(std::max<qint64>(send.RecordCount(), 0)));
            }
            for (; !send.EOF(); send.MoveNext()) {
                auto value = [&](const QString& f) { return send.Fields(f).Value(); };
                // A question without chapter, type or ability cannot be filed: it is left out
                // and the copy goes on.
                if (ado::IsNull(value("章节")) || ado::IsNull(value("题型")) || ado::IsNull(value("能力"))) {
                    ++skipped;
                } else {
                    if (!ado::IsNull(value("套题")))
                        mdbQBD("select * from 套题表", *second, "套题", QBDBlo, value("套题").toString());
                    if (!ado::IsNull(value("知识")))
                        mdbQBD("select * from 知识表", *second, "知识", QBDBlo, value("知识").toString());
                    mdbQBD("select * from 章节表", *second, "章节", QBDBlo, value("章节").toString());
                    mdbQBD("select * from 题型表", *second, "题型", QBDBlo, value("题型").toString());
                    mdbQBD("select * from 能力表", *second, "能力", QBDBlo, value("能力").toString());
                    bool ok = receive.AddNew();
                    for (const QString& f : kQuestionFields) {
                        ado::Field target = receive.Fields(f);
                        if (ok && target.isValid())
                            target.setValue(value(f));
                    }
                    ok = ok && receive.Update();
                    if (ok) {
                        ++copied;
                    } else {
                        receive.CancelUpdate();
                        ++skipped;
                    }
                }
                if (VaBarObj_)
                    VaBarObj_->Value(VaBarObj_->Value() + 1);
            }
        }
    }
    second->Close();
    second.reset();
    if (VaBarObj_)
        VaBarObj_->Visible(false);
    if (!readable) {
        // A file that opens but holds no questions table is no bank of this system.
        msGBoxXP(QStringLiteral("无法读取题库《") + otherName + QStringLiteral("》的试题") +
                     (unreadable.isEmpty() ? QString() : QStringLiteral("：") + unreadable) +
                     QStringLiteral("！没有复制任何试题。"),
                 5, false, QString());
        return;
    }
    if (!QBDBlo)
        JRODBP(other);

    QString report = "已复制" + QString::number(copied) + "道试题";
    if (skipped > 0)
        report += "，另有" + QString::number(skipped) + "道试题的章节、题型或能力为空，未能复制";
    msGBoxXP(report + "！", 4, false, QString());
}

void clsRegEx::mdbQBD(const QString& strSQL, ado::Connection& strDBP, const QString& FindStr, bool QBDBlo,
                      const QString& SQLstr)
{
    ado::Connection& sendConn = QBDBlo ? strDBP : conn();
    ado::Connection& receiveConn = QBDBlo ? conn() : strDBP;
    const QString criterion = FindStr + " =" + sql::text(SQLstr);
    ado::Recordset send, receive;
    if (!send.Open(strSQL + " Where " + criterion, sendConn, ado::adOpenKeyset, ado::adLockPessimistic))
        return;
    if (!receive.Open(strSQL, receiveConn, ado::adOpenKeyset, ado::adLockPessimistic))
        return;
    for (; !send.EOF(); send.MoveNext()) {
        if (!receive.EOF() || !receive.BOF())
            receive.MoveFirst();
        if (receive.Find(criterion, 0, ado::adSearchForward) && !receive.EOF())
            continue;
        if (!receive.AddNew())
            continue;
        for (int i = 0; i < send.FieldsCount(); ++i) {
            ado::Field from = send.Fields(i);
            if (from.Name().compare("编号", Qt::CaseInsensitive) == 0)
                continue;
            ado::Field to = receive.Fields(from.Name());
            if (to.isValid())
                to.setValue(from.Value());
        }
        if (!receive.Update())
            receive.CancelUpdate();
    }
}
