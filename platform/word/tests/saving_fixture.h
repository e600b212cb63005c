#pragma once
// A Word test that saves documents into its own folder and opens them again.
#include "platform/word/docx.h"
#include "platform/word/tests/app_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace wordtest {

class SavingTest : public AppTest
{
protected:
    // Saves and opens the document again.
    word::Document Reopen(word::Document d)
    {
        // Always a new file in the test's folder: a new document's FullName is a bare name.
        const QString p = QStringLiteral("%1/存%2.docx").arg(dataPath()).arg(++saved_);
        EXPECT_TRUE(d.SaveAs(p));
        d.Close();
        return app->Documents().Open(p);
    }
    QString DocumentXml(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        word::DocModel m;
        QString err;
        EXPECT_TRUE(word::ReadDocx(f.readAll(), m, &err)) << err.toStdString();
        return QString::fromUtf8(m.parts.value("word/document.xml"));
    }
    int saved_ = 0;
};

} // namespace wordtest
