#pragma once
// A program folder with QbCore registered in the temporary platform root, and small helpers
// to make and inspect banks without going through the engine.
#include "engine/Engine.h"
#include "tests/harness/harness.h"

#include <QByteArray>
#include <QString>

namespace enginetest {

class EngineTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    com::Ptr<_clsRegEx> newEngine();
    // data/<name>.QBD as a copy of the template bank.
    QString makeBank(const QString& name);
    // Path with the system's separators, as the programs pass it.
    static QString backslashed(const QString& path);
};

// Direct SQLite access, so the checks do not rest on the layer under test.
qint64 countRows(const QString& dbFile, const QString& table);
bool runSql(const QString& dbFile, const QString& sql);
QStringList tableColumns(const QString& dbFile, const QString& table);
QByteArray fileBytes(const QString& path);
// The path of a helper program built next to the tests.
QString helperProgram(const QString& name);

} // namespace enginetest
