// The settings file and the program's registry key.
#include "engine/clsRegEx_impl.h"
#include "platform/win/cp936.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"

namespace {

// Fixed buffers of the profile and registry calls, in code-page bytes with the final NUL.
constexpr int kValueBuffer = 625;
constexpr int kKeyListBuffer = 2500;
constexpr int kRegistryBuffer = 260;

// The longest leading part of `text` that fits in `bytes` code-page bytes; a character is
// never split.
QString fitBytes(const QString& text, int bytes)
{
    if (win::LenCp936(text) <= bytes)
        return text;
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int len = win::LenCp936(text.mid(i, n));
        if (used + len > bytes)
            break;
        used += len;
        i += n;
    }
    return text.left(i);
}

QString beforeNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

QString clsRegEx::ReadIni(const QString& StrReg, const QString& RegStr, const QString& strKeY)
{
    const QString value = win::GetPrivateProfileString(StrReg, RegStr, QStringLiteral("0"), strKeY);
    return fitBytes(beforeNul(value), kValueBuffer - 1);
}

void clsRegEx::Writereg(const QString& strKeY, const QString& strText, const QString& StrReg,
                        const QString& iniFile)
{
    win::WritePrivateProfileString(strKeY, strText, StrReg, iniFile);
}

void clsRegEx::DelIniSec(const QString& SectionName, const QString& iniFile)
{
    win::DeleteProfileSection(SectionName, iniFile);
}

int16_t clsRegEx::GetSection(const QString& Section, QStringList& KeyArray, const QString& FileIni)
{
    // The names come NUL-separated through one buffer; what does not fit cuts the last name
    // short and ends the list there (two bytes stay for the closing NULs).
    const QStringList keys = win::GetProfileKeys(Section, FileIni);
    int total = 1;
    for (const QString& k : keys)
        total += win::LenCp936(k) + 1;
    QStringList names;
    if (total <= kKeyListBuffer) {
        names = keys;
    } else {
        int room = kKeyListBuffer - 2;
        for (const QString& k : keys) {
            const int len = win::LenCp936(k);
            if (len + 1 <= room) {
                names << k;
                room -= len + 1;
                continue;
            }
            const QString cut = fitBytes(k, room);
            if (!cut.isEmpty())
                names << cut;
            break;
        }
    }
    // The walk ends at the first empty name.
    const qsizetype empty = names.indexOf(QString());
    if (empty >= 0)
        names = names.mid(0, empty);
    if (names.isEmpty())
        return 0;
    // Element 0 is the caller's and is never written; the array ends at the last name.
    const QString first = KeyArray.isEmpty() ? QString() : KeyArray.first();
    KeyArray.clear();
    KeyArray << first << names;
    return static_cast<int16_t>(names.size());
}

void clsRegEx::SaveString(const QString& strPath, const QString& strValue, const QString& strData)
{
    win::reg::SetValue(win::reg::HKEY_CURRENT_USER, strPath, strValue, strData);
}

QString clsRegEx::GetString(const QString& regPath, const QString& strValue, const QVariant& BloValue)
{
    // Reading only reads: a missing key stays missing.
    const bool currentUser = !BloValue.isValid() || BloValue.toBool();
    const auto value = win::reg::QueryValue(
        currentUser ? win::reg::HKEY_CURRENT_USER : win::reg::HKEY_LOCAL_MACHINE, regPath, strValue);
    if (!value)
        return QString();
    return fitBytes(beforeNul(*value), kRegistryBuffer - 1);
}
