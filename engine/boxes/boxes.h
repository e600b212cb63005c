#pragma once
// The engine's input and message boxes (form frmBOXEx) and its file, folder and colour
// dialogs and small system services. The engine object forwards its members to these.
#include "platform/com/com.h"

#include <QList>
#include <QString>
#include <cstdint>

struct _LoadPNG;

namespace boxes {

// The answer of the last box, shared by every engine object of the program: the typed text,
// the empty text for 退出 (and for closing the window), "QBD" for 确定 of a message box.
QString& BoxResult();

// `pngLoader` is the engine object's image object, created here on first use; left out, the
// library keeps one of its own. When the image library is missing the box shows without its
// picture.
QString InputBoxXP(const QString& strLabel, const QString& strTitle = QString(),
                   const QString& strText = QString(), bool BLoExit = false,
                   com::Ptr<_LoadPNG>* pngLoader = nullptr);
bool msGBoxXP(const QString& strM, int16_t msGIcon = 0, bool BLoOx = false,
              const QString& strTitle = QString(), com::Ptr<_LoadPNG>* pngLoader = nullptr);

// `bankFolder` is the open bank's folder, where a dialog for "QBD" files starts.
bool GetDBName(const QString& strKZM, QString& FiStr, const QString& strTitle, int32_t mhWnd,
               bool BloValue = false, const QString& bankFolder = QString());
int32_t SelectColor(int32_t hWndParent, int32_t DefColor, bool ShowExpDlg = false,
                    bool InitCustomColours = false);
QString PathNameDOC(int32_t hWnd, const QString& IsTitle);
QString sTemPath();
void DelSysMenu(int32_t hWnd);
QString StripNulls(const QString& OriginalStr);

// The colour dialog's 16 custom colours (RGB values, red in the low byte), kept for the process.
QList<int32_t> CustColors();

} // namespace boxes
