// The input and message boxes, the dialogs and the system paths: the box library does the work.
#include "engine/boxes/boxes.h"
#include "engine/clsRegEx_impl.h"
#include "pnglib/LoadPNG.h"

QString clsRegEx::InputBoxXP(const QString& strLabel, const QString& strTitle, const QString& strText,
                             bool BLoExit)
{
    return boxes::InputBoxXP(strLabel, strTitle, strText, BLoExit, &m_PngLoader);
}

bool clsRegEx::msGBoxXP(const QString& strM, int16_t msGIcon, bool BLoOx, const QString& strTitle)
{
    return boxes::msGBoxXP(strM, msGIcon, BLoOx, strTitle, &m_PngLoader);
}

bool clsRegEx::GetDBName(const QString& strKZM, QString& FiStr, const QString& strTitle, int32_t mhWnd,
                         bool BloValue)
{
    return boxes::GetDBName(strKZM, FiStr, strTitle, mhWnd, BloValue, m_MdbFolder);
}

int32_t clsRegEx::SelectColor(int32_t hWndParent, int32_t DefColor, bool ShowExpDlg, bool InitCustomColours)
{
    return boxes::SelectColor(hWndParent, DefColor, ShowExpDlg, InitCustomColours);
}

QString clsRegEx::PathNameDOC(int32_t hWnd, const QString& IsTitle)
{
    return boxes::PathNameDOC(hWnd, IsTitle);
}

QString clsRegEx::sTemPath()
{
    return boxes::sTemPath();
}

void clsRegEx::DelSysMenu(int32_t hWnd)
{
    boxes::DelSysMenu(hWnd);
}

QString clsRegEx::StripNulls(const QString& OriginalStr)
{
    return boxes::StripNulls(OriginalStr);
}
