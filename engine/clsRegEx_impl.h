#pragma once
// The engine object behind _clsRegEx.
#include "engine/clsRegEx.h"
#include "engine/libstate.h"
#include "pnglib/LoadPNG.h"

#include <memory>

class clsRegEx final : public com::Object<_clsRegEx>
{
public:
    clsRegEx();

    // Hand-over controls and settings properties.
    void TreeVObj(forms::TreeView* value) override { TreeVObj_ = value; }
    void ListVObj(forms::ListView* value) override { ListVObj_ = value; }
    void VaBarObj(forms::ProgressBar* value) override { VaBarObj_ = value; }
    void TxListObj(forms::ListView* value) override { TxListObj_ = value; }
    void CloSeWord(bool value) override;
    QString FileMdb() override { return FileMdb_; }
    bool xsHiOK() override { return xsHiOK_; }
    void xsHiOK(bool value) override { xsHiOK_ = value; }
    QString FileKzm() override;
    void FileKzm(const QString& value) override { FileKzm_ = value; }
    QString ActivWordFile() override { return ActivWordFile_; }
    void ActivWordFile(const QString& value) override { ActivWordFile_ = value; }
    bool IsNotTaoTiMing() override { return IsNotTaoTiMing_; }
    void IsNotTaoTiMing(bool value) override { IsNotTaoTiMing_ = value; }
    QString ActivWordbiaot() override { return ActivWordbiaot_; }
    void ActivWordbiaot(const QString& value) override { ActivWordbiaot_ = value; }
    word::Application* GETWord() override;

    // Bank connection and SQL channel.
    QString strSQL() override { return strSQL_; }
    void strSQL(const QString& value) override { strSQL_ = value; }
    std::shared_ptr<ado::Recordset> TkRecord() override;
    bool TkUpdate(const QString& mstrSQL) override;
    bool JRODBP(const QString& mFiLPath) override;
    bool OpenMdbConn(const QString& SFilePath) override;
    void CloseMdbConn() override;
    QString LastDbError() override { return lastDbError_; }
    bool ReadRefused() override { return readRefused_; }
    QString TempDoc(int16_t which) override
    {
        return which == 1 ? qbcore::TempDoc1() : which == 2 ? qbcore::TempDoc2() : QString();
    }
    // The folder of the bank opened last, ending with "/"; read by the engine's own members.
    QString MdbFolder() const { return m_MdbFolder; }
    // The test-set label the last ReadToFile left for the paper members.
    QString TaoTiPrefix() const { return m_TaoTiPrefix; }

    // Settings file and registry.
    void SaveString(const QString& strPath, const QString& strValue, const QString& strData) override;
    QString GetString(const QString& regPath, const QString& strValue, const QVariant& BloValue) override;
    QString ReadIni(const QString& StrReg, const QString& RegStr, const QString& strKeY) override;
    void Writereg(const QString& strKeY, const QString& strText, const QString& StrReg,
                  const QString& iniFile) override;
    void DelIniSec(const QString& SectionName, const QString& iniFile) override;
    int16_t GetSection(const QString& Section, QStringList& KeyArray, const QString& FileIni) override;

    // The other members, each in the file of its concern.
    QString PathNameDOC(int32_t hWnd, const QString& IsTitle) override;
    QString sTemPath() override;
    void DelSysMenu(int32_t hWnd) override;
    void DeComPress(const QString& mFiLPath, const QString& mFiLname, bool QBDBlo) override;
    void CoMpress(bool mFiLBo, const QString& mFiLPath, const QString& mFiLname, bool QBDBlo) override;
    bool CloseExe(const QString& CloseStr) override;
    QString FindABCD(QString& Source) override;
    void ReadWriteStream(const QString& FLP, ado::Field& FPilds, bool BloSave) override;
    void INputQBD(const QString& DbNameP, bool QBDBlo, const QString& SQLdb) override;
    void mdbQBD(const QString& strSQL, ado::Connection& strDBP, const QString& FindStr, bool QBDBlo,
                const QString& SQLstr) override;
    void AddTvwc(bool BLoZhang, bool mExpanded) override;
    void ComboMdb(const QString& IniStr, controls::FCombo* comBo, forms::ListView* ListBo) override;
    void WordActiv(const QString& StrDa) override;
    void WordUndo(int16_t Index, const QString& EQNstr, const QString& strKyL, const QString& strKyR,
                  QObject* mOLE) override;
    bool TaKuParagraph(bool BloType) override;
    bool TaKeAnSer(StringTable& mTIDstr) override;
    QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                       bool BLoExit) override;
    bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle) override;
    void Gen_Paper(int16_t QstNo, QStringList& Source, int16_t QstNum, QStringList& strZTP,
                   const QStringList& mZIDstr) override;
    void FirsTFrm(const QString& daStr, TestAnArray& m_TestAObj) override;
    bool FindFirstTx(const QString& sFind) override;
    QString StripNulls(const QString& OriginalStr) override;
    QString WinPath() override;
    QString SaveToMdb(TestAnArray& m_TestAObj, QObject* OLE1, QObject* OLE2, forms::StatusBar* msbsataBar,
                      bool FirstTx, int32_t TestNo) override;
    void SaveWG(const QString& PicSql, const QString& FileName, const QString& StrZJ, const QString& StrWD,
                const QString& StrLX) override;
    void SavePic(const QString& PicSql, const QString& FileName, const QString& strLB) override;
    void picShape(word::Document* wordFd, bool BloGs) override;
    bool DFind(word::Selection* SeleObj, bool bloFind) override;
    bool WordFind(word::Selection* SeleObj) override;
    void WordTest(const QString& mFindTx, const QString& BiaoTou, bool AfterOrBefore,
                  int32_t TestNo) override;
    bool GetDBName(const QString& strKZM, QString& FiStr, const QString& strTitle, int32_t mhWnd,
                   bool BloValue) override;
    int32_t SelectColor(int32_t hWndParent, int32_t DefColor, bool ShowExpDlg,
                        bool InitCustomColours) override;
    QString SearchFile(const QString& SQLdb, bool IsNotImage) override;
    void TreeViewNo(const QString& IsZhang, forms::Node* mNodeTag) override;
    void TkAnserS(int16_t Index) override;
    void TikuOut(StringTable& TIDstr, QStringList& EIDstr, const QStringList& ZIDstr, int16_t mData) override;
    void DoWeiTable() override;
    bool ReadToFile(int32_t GTlP, TestAnArray& m_TestAObj, forms::StatusBar* frmSbStaBar) override;

protected:
    ~clsRegEx() override;

private:
    // The full path of the paper with this suffix under the program folder's WordFile folder,
    // the folder made when missing; empty after a message that says why there is none.
    QString paperPath(const QString& StrDa);
    // The open paper, made active with its hidden text shown; null after a message.
    word::Document openPaper();
    // The paper's questions read back; false after a message that says the paper is not open
    // or holds none, so nothing can be made `forWhat`.
    bool readPaper(StringTable& rows, const QString& forWhat);
    // The document of the paper with this suffix, open (or made) and active; null after a
    // message.
    word::Document activatePaper(const QString& StrDa);

    // The shared connection: created unopened by whatever needs it and finds none.
    ado::Connection& conn();
    void noteResult(bool ok);

    std::unique_ptr<ado::Connection> m_MdbConn;
    QString FileMdb_;
    QString m_MdbFolder;
    QString strSQL_;
    QString lastDbError_;
    forms::TreeView* TreeVObj_ = nullptr;
    forms::ListView* ListVObj_ = nullptr;
    forms::ProgressBar* VaBarObj_ = nullptr;
    forms::ListView* TxListObj_ = nullptr;
    bool xsHiOK_ = false;
    QString FileKzm_;
    QString ActivWordFile_;
    QString ActivWordbiaot_;
    bool IsNotTaoTiMing_ = false;
    QString m_TaoTiPrefix;
    bool readRefused_ = false;
    com::Ptr<_LoadPNG> m_PngLoader;
};
