#pragma once
// The VB runtime functions whose results the system's arithmetic and text rely on.
#include <QDate>
#include <QString>
#include <cstdint>

namespace vb {

double Val(const QString& s); // leading number, blanks ignored, "&H" hex; 0 when none
bool IsNumeric(const QString& s);
// CInt/CLng round half to even; out of range (16/32-bit) gives `ok` false and 0.
int16_t CInt(double v, bool* ok = nullptr);
int32_t CLng(double v, bool* ok = nullptr);

// 1-based, counting UTF-16 units like VB strings.
QString Mid(const QString& s, int start, int length = -1);
QString Left(const QString& s, int n);
QString Right(const QString& s, int n);
int InStr(const QString& s, const QString& find, int start = 1); // 0 when not found; case-sensitive
int InStrRev(const QString& s, const QString& find);
int Len(const QString& s);
QString Trim(const QString& s); // blanks (spaces) only, as VB trims
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);

long DateDiffDays(const QDate& from, const QDate& to);
QString FormatYMD(const QDate& d); // Format(d, "yyyy年mm月dd日")
QString LongDate(const QDate& d);  // 2026年12月6日 (no zero padding)
QString ShortDate(const QDate& d); // 2026/12/26, the Chinese short date
double Timer();                    // seconds since midnight

} // namespace vb
