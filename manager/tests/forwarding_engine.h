#pragma once
// An engine object that hands every member to a real engine object; tests derive from it and
// replace the members whose behaviour they script.
#include "engine/clsRegEx.h"

class ForwardingEngine : public com::Object<_clsRegEx>
{
public:
    explicit ForwardingEngine(com::Ptr<_clsRegEx> inner) : real(std::move(inner)) {}
    com::Ptr<_clsRegEx> real;

    void TreeVObj(forms::TreeView* value) override
    {
        if (real)
            real->TreeVObj(value);
    }
    void ListVObj(forms::ListView* value) override
    {
        if (real)
            real->ListVObj(value);
    }
    void VaBarObj(forms::ProgressBar* value) override
    {
        if (real)
            real->VaBarObj(value);
    }
    void TxListObj(forms::ListView* value) override
    {
        if (real)
            real->TxListObj(value);
    }
    void CloSeWord(bool value) override
    {
        if (real)
            real->CloSeWord(value);
    }
    QString FileMdb() override
    {
        if (real)
            return real->FileMdb();
        return {};
    }
    bool xsHiOK() override
    {
        if (real)
            return real->xsHiOK();
        return {};
    }
    void xsHiOK(bool value) override
    {
        if (real)
            real->xsHiOK(value);
    }
    QString FileKzm() override
    {
        if (real)
            return real->FileKzm();
        return {};
    }
    void FileKzm(const QString& value) override
    {
        if (real)
            real->FileKzm(value);
    }
    QString ActivWordFile() override
    {
        if (real)
            return real->ActivWordFile();
        return {};
    }
    void ActivWordFile(const QString& value) override
    {
        if (real)
            real->ActivWordFile(value);
    }
    bool IsNotTaoTiMing() override
    {
        if (real)
            return real->IsNotTaoTiMing();
        return {};
    }
    void IsNotTaoTiMing(bool value) override
    {
        if (real)
            real->IsNotTaoTiMing(value);
    }
    QString ActivWordbiaot() override
    {
        if (real)
            return real->ActivWordbiaot();
        return {};
    }
    void ActivWordbiaot(const QString& value) override
    {
        if (real)
            real->ActivWordbiaot(value);
    }
    word::Application* GETWord() override
    {
        if (real)
            return real->GETWord();
        return {};
    }
    QString strSQL() override
    {
        if (real)
            return real->strSQL();
        return {};
    }
    void strSQL(const QString& value) override
    {
        if (real)
            real->strSQL(value);
    }
    std::shared_ptr<ado::Recordset> TkRecord() override
    {
        if (real)
            return real->TkRecord();
        return {};
    }
    QString PathNameDOC(int32_t hWnd, const QString& IsTitle) override
    {
        if (real)
            return real->PathNameDOC(hWnd, IsTitle);
        return {};
    }
    QString sTemPath() override
    {
        if (real)
            return real->sTemPath();
        return {};
    }
    void SaveString(const QString& strPath, const QString& strValue, const QString& strData) override
    {
        if (real)
            real->SaveString(strPath, strValue, strData);
    }
    QString GetString(const QString& regPath, const QString& strValue, const QVariant& BloValue) override
    {
        if (real)
            return real->GetString(regPath, strValue, BloValue);
        return {};
    }
    void DelSysMenu(int32_t hWnd) override
    {
        if (real)
            real->DelSysMenu(hWnd);
    }
    QString ReadIni(const QString& StrReg, const QString& RegStr, const QString& strKeY) override
    {
        if (real)
            return real->ReadIni(StrReg, RegStr, strKeY);
        return {};
    }
    void Writereg(const QString& strKeY, const QString& strText, const QString& StrReg,
                  const QString& iniFile) override
    {
        if (real)
            real->Writereg(strKeY, strText, StrReg, iniFile);
    }
    void DelIniSec(const QString& SectionName, const QString& iniFile) override
    {
        if (real)
            real->DelIniSec(SectionName, iniFile);
    }
    int16_t GetSection(const QString& Section, QStringList& KeyArray, const QString& FileIni) override
    {
        if (real)
            return real->GetSection(Section, KeyArray, FileIni);
        return {};
    }
    void DeComPress(const QString& mFiLPath, const QString& mFiLname, bool QBDBlo) override
    {
        if (real)
            real->DeComPress(mFiLPath, mFiLname, QBDBlo);
    }
    void CoMpress(bool mFiLBo, const QString& mFiLPath, const QString& mFiLname, bool QBDBlo) override
    {
        if (real)
            real->CoMpress(mFiLBo, mFiLPath, mFiLname, QBDBlo);
    }
    bool JRODBP(const QString& mFiLPath) override
    {
        if (real)
            return real->JRODBP(mFiLPath);
        return {};
    }
    bool CloseExe(const QString& CloseStr) override
    {
        if (real)
            return real->CloseExe(CloseStr);
        return {};
    }
    QString FindABCD(QString& Source) override
    {
        if (real)
            return real->FindABCD(Source);
        return {};
    }
    void ReadWriteStream(const QString& FLP, ado::Field& FPilds, bool BloSave) override
    {
        if (real)
            real->ReadWriteStream(FLP, FPilds, BloSave);
    }
    void INputQBD(const QString& DbNameP, bool QBDBlo, const QString& SQLdb) override
    {
        if (real)
            real->INputQBD(DbNameP, QBDBlo, SQLdb);
    }
    void mdbQBD(const QString& strSQL, ado::Connection& strDBP, const QString& FindStr, bool QBDBlo,
                const QString& SQLstr) override
    {
        if (real)
            real->mdbQBD(strSQL, strDBP, FindStr, QBDBlo, SQLstr);
    }
    void AddTvwc(bool BLoZhang, bool mExpanded) override
    {
        if (real)
            real->AddTvwc(BLoZhang, mExpanded);
    }
    void ComboMdb(const QString& IniStr, controls::FCombo* comBo, forms::ListView* ListBo) override
    {
        if (real)
            real->ComboMdb(IniStr, comBo, ListBo);
    }
    void WordActiv(const QString& StrDa) override
    {
        if (real)
            real->WordActiv(StrDa);
    }
    void WordUndo(int16_t Index, const QString& EQNstr, const QString& strKyL, const QString& strKyR,
                  QObject* mOLE) override
    {
        if (real)
            real->WordUndo(Index, EQNstr, strKyL, strKyR, mOLE);
    }
    bool TaKuParagraph(bool BloType) override
    {
        if (real)
            return real->TaKuParagraph(BloType);
        return {};
    }
    bool TaKeAnSer(StringTable& mTIDstr) override
    {
        if (real)
            return real->TaKeAnSer(mTIDstr);
        return {};
    }
    QString InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                       bool BLoExit) override
    {
        if (real)
            return real->InputBoxXP(strLabel, strTitle, strText, BLoExit);
        return {};
    }
    bool msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle) override
    {
        if (real)
            return real->msGBoxXP(strM, msGIcon, BLoOx, strTitle);
        return {};
    }
    void Gen_Paper(int16_t QstNo, QStringList& Source, int16_t QstNum, QStringList& strZTP,
                   const QStringList& mZIDstr) override
    {
        if (real)
            real->Gen_Paper(QstNo, Source, QstNum, strZTP, mZIDstr);
    }
    void FirsTFrm(const QString& daStr, TestAnArray& m_TestAObj) override
    {
        if (real)
            real->FirsTFrm(daStr, m_TestAObj);
    }
    bool FindFirstTx(const QString& sFind) override
    {
        if (real)
            return real->FindFirstTx(sFind);
        return {};
    }
    QString StripNulls(const QString& OriginalStr) override
    {
        if (real)
            return real->StripNulls(OriginalStr);
        return {};
    }
    QString WinPath() override
    {
        if (real)
            return real->WinPath();
        return {};
    }
    QString SaveToMdb(TestAnArray& m_TestAObj, QObject* OLE1, QObject* OLE2, forms::StatusBar* msbsataBar,
                      bool FirstTx, int32_t TestNo) override
    {
        if (real)
            return real->SaveToMdb(m_TestAObj, OLE1, OLE2, msbsataBar, FirstTx, TestNo);
        return {};
    }
    void SaveWG(const QString& PicSql, const QString& FileName, const QString& StrZJ, const QString& StrWD,
                const QString& StrLX) override
    {
        if (real)
            real->SaveWG(PicSql, FileName, StrZJ, StrWD, StrLX);
    }
    void SavePic(const QString& PicSql, const QString& FileName, const QString& strLB) override
    {
        if (real)
            real->SavePic(PicSql, FileName, strLB);
    }
    void picShape(word::Document* wordFd, bool BloGs) override
    {
        if (real)
            real->picShape(wordFd, BloGs);
    }
    bool DFind(word::Selection* SeleObj, bool bloFind) override
    {
        if (real)
            return real->DFind(SeleObj, bloFind);
        return {};
    }
    bool WordFind(word::Selection* SeleObj) override
    {
        if (real)
            return real->WordFind(SeleObj);
        return {};
    }
    void WordTest(const QString& mFindTx, const QString& BiaoTou, bool AfterOrBefore, int32_t TestNo) override
    {
        if (real)
            real->WordTest(mFindTx, BiaoTou, AfterOrBefore, TestNo);
    }
    bool GetDBName(const QString& strKZM, QString& FiStr, const QString& strTitle, int32_t mhWnd,
                   bool BloValue) override
    {
        if (real)
            return real->GetDBName(strKZM, FiStr, strTitle, mhWnd, BloValue);
        return {};
    }
    int32_t SelectColor(int32_t hWndParent, int32_t DefColor, bool ShowExpDlg,
                        bool InitCustomColours) override
    {
        if (real)
            return real->SelectColor(hWndParent, DefColor, ShowExpDlg, InitCustomColours);
        return {};
    }
    QString SearchFile(const QString& SQLdb, bool IsNotImage) override
    {
        if (real)
            return real->SearchFile(SQLdb, IsNotImage);
        return {};
    }
    void TreeViewNo(const QString& IsZhang, forms::Node* mNodeTag) override
    {
        if (real)
            real->TreeViewNo(IsZhang, mNodeTag);
    }
    bool TkUpdate(const QString& mstrSQL) override
    {
        if (real)
            return real->TkUpdate(mstrSQL);
        return {};
    }
    void TkAnserS(int16_t Index) override
    {
        if (real)
            real->TkAnserS(Index);
    }
    void TikuOut(StringTable& TIDstr, QStringList& EIDstr, const QStringList& ZIDstr, int16_t mData) override
    {
        if (real)
            real->TikuOut(TIDstr, EIDstr, ZIDstr, mData);
    }
    void DoWeiTable() override
    {
        if (real)
            real->DoWeiTable();
    }
    bool OpenMdbConn(const QString& SFilePath) override
    {
        if (real)
            return real->OpenMdbConn(SFilePath);
        return {};
    }
    void CloseMdbConn() override
    {
        if (real)
            real->CloseMdbConn();
    }
    bool ReadToFile(int32_t GTlP, TestAnArray& m_TestAObj, forms::StatusBar* frmSbStaBar) override
    {
        if (real)
            return real->ReadToFile(GTlP, m_TestAObj, frmSbStaBar);
        return {};
    }
    QString LastDbError() override
    {
        if (real)
            return real->LastDbError();
        return {};
    }
    bool ReadRefused() override
    {
        if (real)
            return real->ReadRefused();
        return {};
    }
    QString TempDoc(int16_t which) override
    {
        if (real)
            return real->TempDoc(which);
        return {};
    }
};
