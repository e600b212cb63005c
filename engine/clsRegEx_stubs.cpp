// Members that come with later work: each does nothing yet and gives its failure value.
#include "engine/clsRegEx_impl.h"

// Word: attaching, quitting, and the document extension Word's version decides.
word::Application* clsRegEx::GETWord()
{
    return nullptr;
}

void clsRegEx::CloSeWord(bool) {}

QString clsRegEx::FileKzm()
{
    return QString();
}

// Dialogs, the boxes and the system folders.
QString clsRegEx::PathNameDOC(int32_t, const QString&)
{
    return QString();
}

QString clsRegEx::sTemPath()
{
    return QString();
}

void clsRegEx::DelSysMenu(int32_t) {}

QString clsRegEx::InputBoxXP(const QString&, const QString&, const QString&, bool)
{
    return QString();
}

bool clsRegEx::msGBoxXP(const QString&, int16_t, bool, const QString&)
{
    return false;
}

QString clsRegEx::StripNulls(const QString&)
{
    return QString();
}

bool clsRegEx::GetDBName(const QString&, QString&, const QString&, int32_t, bool)
{
    return false;
}

int32_t clsRegEx::SelectColor(int32_t, int32_t, bool, bool)
{
    return -1;
}

// Archives and processes.
void clsRegEx::DeComPress(const QString&, const QString&, bool) {}

void clsRegEx::CoMpress(bool, const QString&, const QString&, bool) {}

bool clsRegEx::CloseExe(const QString&)
{
    return false;
}

QString clsRegEx::WinPath()
{
    return QString();
}

// Answer letters and the answer panel.
QString clsRegEx::FindABCD(QString&)
{
    return QString();
}

void clsRegEx::FirsTFrm(const QString&, TestAnArray&) {}

bool clsRegEx::FindFirstTx(const QString&)
{
    return false;
}

// Stored documents, loading and saving a question.
void clsRegEx::ReadWriteStream(const QString&, ado::Field&, bool) {}

bool clsRegEx::ReadToFile(int32_t, TestAnArray&, forms::StatusBar*)
{
    return false;
}

QString clsRegEx::SaveToMdb(TestAnArray&, QObject*, QObject*, forms::StatusBar*, bool, int32_t)
{
    // Not saved, and nothing to tell the user.
    return QStringLiteral("QBD");
}

// Copying questions between banks.
void clsRegEx::INputQBD(const QString&, bool, const QString&) {}

void clsRegEx::mdbQBD(const QString&, ado::Connection&, const QString&, bool, const QString&) {}

// Filling the caller's tree, lists and combos.
void clsRegEx::AddTvwc(bool, bool) {}

void clsRegEx::ComboMdb(const QString&, controls::FCombo*, forms::ListView*) {}

QString clsRegEx::SearchFile(const QString&, bool)
{
    return QString();
}

void clsRegEx::TreeViewNo(const QString&, forms::Node*) {}

// Resource-library rows.
void clsRegEx::SaveWG(const QString&, const QString&, const QString&, const QString&, const QString&) {}

void clsRegEx::SavePic(const QString&, const QString&, const QString&) {}

// Papers in Word: composing, headings, answers, the two-way table and the editing tools.
void clsRegEx::WordActiv(const QString&) {}

void clsRegEx::WordUndo(int16_t, const QString&, const QString&, const QString&, QObject*) {}

bool clsRegEx::TaKuParagraph(bool)
{
    return false;
}

bool clsRegEx::TaKeAnSer(StringTable&)
{
    return false;
}

void clsRegEx::Gen_Paper(int16_t, QStringList&, int16_t, QStringList&, const QStringList&) {}

void clsRegEx::picShape(word::Document*, bool) {}

bool clsRegEx::DFind(word::Selection*, bool)
{
    return false;
}

bool clsRegEx::WordFind(word::Selection*)
{
    return false;
}

void clsRegEx::WordTest(const QString&, const QString&, bool, int32_t) {}

void clsRegEx::TkAnserS(int16_t) {}

void clsRegEx::TikuOut(StringTable&, QStringList&, const QStringList&, int16_t) {}

void clsRegEx::DoWeiTable() {}
