#pragma once
// The engine object's interface, as the programs see it. The virtual members follow the
// interface's fixed slot order; a property that is read and written is two overloads, read first.
#include "platform/ado/ado.h"
#include "platform/com/com.h"
#include "platform/forms/handover.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace word {
class Application;
class Document;
class Selection;
} // namespace word

namespace forms {
class Node;
class StatusBar;
} // namespace forms

namespace controls {
class FCombo;
class TestAn;
} // namespace controls

// The caller's answer boxes, indexed as the window's control array.
using TestAnArray = QList<controls::TestAn*>;
// A two-dimensional string array (rows of fields), as the paper wizard's type table.
using StringTable = QList<QStringList>;

struct _clsRegEx : com::IUnknown
{
    static constexpr const char IID[] = "{F5E01609-3EE3-40BE-B02D-DEB6CADAEB33}";

    // Controls lent by the calling window; the engine keeps the references, never ownership.
    virtual void TreeVObj(forms::TreeView* value) = 0;
    virtual void ListVObj(forms::ListView* value) = 0;
    virtual void VaBarObj(forms::ProgressBar* value) = 0;
    virtual void TxListObj(forms::ListView* value) = 0;
    virtual void CloSeWord(bool value) = 0;
    virtual QString FileMdb() = 0;
    virtual bool xsHiOK() = 0;
    virtual void xsHiOK(bool value) = 0;
    virtual QString FileKzm() = 0;
    virtual void FileKzm(const QString& value) = 0;
    virtual QString ActivWordFile() = 0;
    virtual void ActivWordFile(const QString& value) = 0;
    virtual bool IsNotTaoTiMing() = 0;
    virtual void IsNotTaoTiMing(bool value) = 0;
    virtual QString ActivWordbiaot() = 0;
    virtual void ActivWordbiaot(const QString& value) = 0;
    virtual word::Application* GETWord() = 0;
    virtual QString strSQL() = 0;
    virtual void strSQL(const QString& value) = 0;
    // Runs strSQL anew: a forward-only, read-only set on its first row, or none (null) when
    // no bank is open or the statement is rejected.
    virtual std::shared_ptr<ado::Recordset> TkRecord() = 0;
    virtual QString PathNameDOC(int32_t hWnd, const QString& IsTitle) = 0;
    virtual QString sTemPath() = 0;
    virtual void SaveString(const QString& strPath, const QString& strValue, const QString& strData) = 0;
    // BloValue: true (or left out) reads under HKEY_CURRENT_USER, false under HKEY_LOCAL_MACHINE.
    virtual QString GetString(const QString& regPath, const QString& strValue,
                              const QVariant& BloValue = QVariant()) = 0;
    virtual void DelSysMenu(int32_t hWnd) = 0;
    virtual QString ReadIni(const QString& StrReg, const QString& RegStr, const QString& strKeY) = 0;
    virtual void Writereg(const QString& strKeY, const QString& strText, const QString& StrReg,
                          const QString& iniFile) = 0;
    virtual void DelIniSec(const QString& SectionName, const QString& iniFile) = 0;
    virtual int16_t GetSection(const QString& Section, QStringList& KeyArray, const QString& FileIni) = 0;
    virtual void DeComPress(const QString& mFiLPath, const QString& mFiLname, bool QBDBlo) = 0;
    virtual void CoMpress(bool mFiLBo, const QString& mFiLPath, const QString& mFiLname, bool QBDBlo) = 0;
    virtual bool JRODBP(const QString& mFiLPath) = 0;
    virtual bool CloseExe(const QString& CloseStr) = 0;
    virtual QString FindABCD(QString& Source) = 0;
    virtual void ReadWriteStream(const QString& FLP, ado::Field& FPilds, bool BloSave) = 0;
    virtual void INputQBD(const QString& DbNameP, bool QBDBlo, const QString& SQLdb) = 0;
    virtual void mdbQBD(const QString& strSQL, ado::Connection& strDBP, const QString& FindStr, bool QBDBlo,
                        const QString& SQLstr) = 0;
    virtual void AddTvwc(bool BLoZhang, bool mExpanded) = 0;
    virtual void ComboMdb(const QString& IniStr, controls::FCombo* comBo, forms::ListView* ListBo) = 0;
    virtual void WordActiv(const QString& StrDa) = 0;
    virtual void WordUndo(int16_t Index, const QString& EQNstr, const QString& strKyL, const QString& strKyR,
                          QObject* mOLE) = 0;
    virtual bool TaKuParagraph(bool BloType) = 0;
    virtual bool TaKeAnSer(StringTable& mTIDstr) = 0;
    virtual QString InputBoxXP(const QString& strLabel, const QString& strTitle = QString(),
                               const QString& strText = QString(), bool BLoExit = false) = 0;
    virtual bool msGBoxXP(const QString& strM, int16_t msGIcon = 0, bool BLoOx = false,
                          const QString& strTitle = QString()) = 0;
    virtual void Gen_Paper(int16_t QstNo, QStringList& Source, int16_t QstNum, QStringList& strZTP,
                           const QStringList& mZIDstr) = 0;
    virtual void FirsTFrm(const QString& daStr, TestAnArray& m_TestAObj) = 0;
    virtual bool FindFirstTx(const QString& sFind) = 0;
    virtual QString StripNulls(const QString& OriginalStr) = 0;
    virtual QString WinPath() = 0;
    virtual QString SaveToMdb(TestAnArray& m_TestAObj, QObject* OLE1, QObject* OLE2,
                              forms::StatusBar* msbsataBar, bool FirstTx, int32_t TestNo) = 0;
    virtual void SaveWG(const QString& PicSql, const QString& FileName, const QString& StrZJ,
                        const QString& StrWD, const QString& StrLX) = 0;
    virtual void SavePic(const QString& PicSql, const QString& FileName, const QString& strLB) = 0;
    virtual void picShape(word::Document* wordFd, bool BloGs) = 0;
    virtual bool DFind(word::Selection* SeleObj, bool bloFind) = 0;
    virtual bool WordFind(word::Selection* SeleObj) = 0;
    virtual void WordTest(const QString& mFindTx, const QString& BiaoTou, bool AfterOrBefore = false,
                          int32_t TestNo = 0) = 0;
    virtual bool GetDBName(const QString& strKZM, QString& FiStr, const QString& strTitle, int32_t mhWnd,
                           bool BloValue = false) = 0;
    virtual int32_t SelectColor(int32_t hWndParent, int32_t DefColor, bool ShowExpDlg = false,
                                bool InitCustomColours = false) = 0;
    virtual QString SearchFile(const QString& SQLdb, bool IsNotImage = false) = 0;
    virtual void TreeViewNo(const QString& IsZhang, forms::Node* mNodeTag) = 0;
    // True when the statement ran; the database's message is then in LastDbError otherwise.
    virtual bool TkUpdate(const QString& mstrSQL) = 0;
    virtual void TkAnserS(int16_t Index) = 0;
    virtual void TikuOut(StringTable& TIDstr, QStringList& EIDstr, const QStringList& ZIDstr,
                         int16_t mData) = 0;
    virtual void DoWeiTable() = 0;
    virtual bool OpenMdbConn(const QString& SFilePath) = 0;
    virtual void CloseMdbConn() = 0;
    virtual bool ReadToFile(int32_t GTlP, TestAnArray& m_TestAObj,
                            forms::StatusBar* frmSbStaBar = nullptr) = 0;

    // After the fixed members: the text of the last failed TkRecord/TkUpdate statement (or of
    // the failed open), empty after one that succeeded.
    virtual QString LastDbError() = 0;
    // After ReadToFile: true when the question was refused (its stored document is missing or
    // unreadable), as opposed to loaded without an answer document.
    virtual bool ReadRefused() = 0;
    // The exchange documents of the open bank: 1 the question, 2 its answer; "" before a bank
    // was opened.
    virtual QString TempDoc(int16_t which) = 0;
};
