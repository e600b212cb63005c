#pragma once
// A bank opened by an engine object made in this program, and helpers that make question rows
// and real .docx documents.
#include "engine/clsRegEx_impl.h"
#include "engine/tests/engine_fixture.h"

#include <QByteArray>
#include <QMap>
#include <QVariant>

namespace enginetest {

using Row = QMap<QString, QVariant>;

class OpenBankTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs a statement on the open bank through the engine.
    void exec(const QString& sql);
    // Rows of a statement on the open bank, the fields joined by "|".
    QStringList rows(const QString& sql);
    // Adds a row to a table of a closed bank file; gives its 编号 (0 for tables without one).
    static qint64 addRow(const QString& bankFile, const QString& table, const Row& row);
    // Closes the engine's bank, adds the row, opens the bank again.
    qint64 addQuestion(const Row& row);

    QString bank;
    com::Ptr<clsRegEx> engine;
};

// A .docx document with one paragraph per text and `listNums` LISTNUM fields, one at the start
// of each paragraph in turn.
QByteArray makeDocx(const QStringList& paragraphs, int listNums = 0);
// Writes `bytes` to `path`.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace enginetest

// Readable failure messages for lists of texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << "{\"" << list.join("\", \"").toStdString() << "\"}";
}
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
