#pragma once
// Putting a chemical element of the chemistry library's 元素表 into the working document.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace basMDBHB {

enum ElementMode {
    SymbolMode = 0,  // 元素符号: mass above, atomic number below the symbol
    ShellMode = 1,   // 核外电子轨道: the electron-shell diagram
    ListMode = 2,    // 元素周期表: every field of the row, one per line
    ValenceMode = 3, // 标注化合价: the valence above the symbol
};

// Inserts element n (its 原子序数) at the selection of the working document in that mode.
// False with the reason when nothing could be inserted; the font, the typing option and the
// library's row set are as before in every case. A cancelled valence choice is no failure.
bool InsertElement(int16_t n, int mode, QString* error);

// The field codes, their values taken as text.
QString MassNumberCode(const QString& atomicNumber, double fontSize);
QString ValenceCode(const QString& valence, const QString& symbol);
// The lines of the data list: "1、name：value\r" for each field in order.
QString DataList(const QStringList& names, const QStringList& values);

} // namespace basMDBHB
