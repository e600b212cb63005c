// The engine interface keeps its members in the fixed order the programs are built against.
#include "engine/clsRegEx.h"
#include "tests/harness/slots.h"

#include <gtest/gtest.h>

namespace {

using qbtest::VtableSlot;

TEST(EngineInterface, SixtyEightMembersInTheirSlotOrder)
{
    // A property that is read and written takes two slots, the read first.
    const std::initializer_list<qbtest::Slot> members = {
        {"TreeVObj", VtableSlot(&_clsRegEx::TreeVObj)},
        {"ListVObj", VtableSlot(&_clsRegEx::ListVObj)},
        {"VaBarObj", VtableSlot(&_clsRegEx::VaBarObj)},
        {"TxListObj", VtableSlot(&_clsRegEx::TxListObj)},
        {"CloSeWord", VtableSlot(&_clsRegEx::CloSeWord)},
        {"FileMdb", VtableSlot(&_clsRegEx::FileMdb)},
        {"xsHiOK (read)", VtableSlot(static_cast<bool (_clsRegEx::*)()>(&_clsRegEx::xsHiOK))},
        {"xsHiOK (write)", VtableSlot(static_cast<void (_clsRegEx::*)(bool)>(&_clsRegEx::xsHiOK))},
        {"FileKzm (read)", VtableSlot(static_cast<QString (_clsRegEx::*)()>(&_clsRegEx::FileKzm))},
        {"FileKzm (write)",
         VtableSlot(static_cast<void (_clsRegEx::*)(const QString&)>(&_clsRegEx::FileKzm))},
        {"ActivWordFile (read)",
         VtableSlot(static_cast<QString (_clsRegEx::*)()>(&_clsRegEx::ActivWordFile))},
        {"ActivWordFile (write)",
         VtableSlot(static_cast<void (_clsRegEx::*)(const QString&)>(&_clsRegEx::ActivWordFile))},
        {"IsNotTaoTiMing (read)", VtableSlot(static_cast<bool (_clsRegEx::*)()>(&_clsRegEx::IsNotTaoTiMing))},
        {"IsNotTaoTiMing (write)",
         VtableSlot(static_cast<void (_clsRegEx::*)(bool)>(&_clsRegEx::IsNotTaoTiMing))},
        {"ActivWordbiaot (read)",
         VtableSlot(static_cast<QString (_clsRegEx::*)()>(&_clsRegEx::ActivWordbiaot))},
        {"ActivWordbiaot (write)",
         VtableSlot(static_cast<void (_clsRegEx::*)(const QString&)>(&_clsRegEx::ActivWordbiaot))},
        {"GETWord", VtableSlot(&_clsRegEx::GETWord)},
        {"strSQL (read)", VtableSlot(static_cast<QString (_clsRegEx::*)()>(&_clsRegEx::strSQL))},
        {"strSQL (write)", VtableSlot(static_cast<void (_clsRegEx::*)(const QString&)>(&_clsRegEx::strSQL))},
        {"TkRecord", VtableSlot(&_clsRegEx::TkRecord)},
        {"PathNameDOC", VtableSlot(&_clsRegEx::PathNameDOC)},
        {"sTemPath", VtableSlot(&_clsRegEx::sTemPath)},
        {"SaveString", VtableSlot(&_clsRegEx::SaveString)},
        {"GetString", VtableSlot(&_clsRegEx::GetString)},
        {"DelSysMenu", VtableSlot(&_clsRegEx::DelSysMenu)},
        {"ReadIni", VtableSlot(&_clsRegEx::ReadIni)},
        {"Writereg", VtableSlot(&_clsRegEx::Writereg)},
        {"DelIniSec", VtableSlot(&_clsRegEx::DelIniSec)},
        {"GetSection", VtableSlot(&_clsRegEx::GetSection)},
        {"DeComPress", VtableSlot(&_clsRegEx::DeComPress)},
        {"CoMpress", VtableSlot(&_clsRegEx::CoMpress)},
        {"JRODBP", VtableSlot(&_clsRegEx::JRODBP)},
        {"CloseExe", VtableSlot(&_clsRegEx::CloseExe)},
        {"FindABCD", VtableSlot(&_clsRegEx::FindABCD)},
        {"ReadWriteStream", VtableSlot(&_clsRegEx::ReadWriteStream)},
        {"INputQBD", VtableSlot(&_clsRegEx::INputQBD)},
        {"mdbQBD", VtableSlot(&_clsRegEx::mdbQBD)},
        {"AddTvwc", VtableSlot(&_clsRegEx::AddTvwc)},
        {"ComboMdb", VtableSlot(&_clsRegEx::ComboMdb)},
        {"WordActiv", VtableSlot(&_clsRegEx::WordActiv)},
        {"WordUndo", VtableSlot(&_clsRegEx::WordUndo)},
        {"TaKuParagraph", VtableSlot(&_clsRegEx::TaKuParagraph)},
        {"TaKeAnSer", VtableSlot(&_clsRegEx::TaKeAnSer)},
        {"InputBoxXP", VtableSlot(&_clsRegEx::InputBoxXP)},
        {"msGBoxXP", VtableSlot(&_clsRegEx::msGBoxXP)},
        {"Gen_Paper", VtableSlot(&_clsRegEx::Gen_Paper)},
        {"FirsTFrm", VtableSlot(&_clsRegEx::FirsTFrm)},
        {"FindFirstTx", VtableSlot(&_clsRegEx::FindFirstTx)},
        {"StripNulls", VtableSlot(&_clsRegEx::StripNulls)},
        {"WinPath", VtableSlot(&_clsRegEx::WinPath)},
        {"SaveToMdb", VtableSlot(&_clsRegEx::SaveToMdb)},
        {"SaveWG", VtableSlot(&_clsRegEx::SaveWG)},
        {"SavePic", VtableSlot(&_clsRegEx::SavePic)},
        {"picShape", VtableSlot(&_clsRegEx::picShape)},
        {"DFind", VtableSlot(&_clsRegEx::DFind)},
        {"WordFind", VtableSlot(&_clsRegEx::WordFind)},
        {"WordTest", VtableSlot(&_clsRegEx::WordTest)},
        {"GetDBName", VtableSlot(&_clsRegEx::GetDBName)},
        {"SelectColor", VtableSlot(&_clsRegEx::SelectColor)},
        {"SearchFile", VtableSlot(&_clsRegEx::SearchFile)},
        {"TreeViewNo", VtableSlot(&_clsRegEx::TreeViewNo)},
        {"TkUpdate", VtableSlot(&_clsRegEx::TkUpdate)},
        {"TkAnserS", VtableSlot(&_clsRegEx::TkAnserS)},
        {"TikuOut", VtableSlot(&_clsRegEx::TikuOut)},
        {"DoWeiTable", VtableSlot(&_clsRegEx::DoWeiTable)},
        {"OpenMdbConn", VtableSlot(&_clsRegEx::OpenMdbConn)},
        {"CloseMdbConn", VtableSlot(&_clsRegEx::CloseMdbConn)},
        {"ReadToFile", VtableSlot(&_clsRegEx::ReadToFile)},
    };
    ASSERT_EQ(members.size(), 68u);
    qbtest::ExpectSlotsInOrder(qbtest::FirstSlotAfterIUnknown(), members);
    // The members added after the fixed ones come after them.
    EXPECT_EQ(VtableSlot(&_clsRegEx::LastDbError), qbtest::FirstSlotAfterIUnknown() + 68);
    EXPECT_EQ(VtableSlot(&_clsRegEx::ReadRefused), qbtest::FirstSlotAfterIUnknown() + 69);
    EXPECT_EQ(VtableSlot(&_clsRegEx::TempDoc), qbtest::FirstSlotAfterIUnknown() + 70);
}

} // namespace
