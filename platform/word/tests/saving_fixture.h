#pragma once
// A Word test that saves documents into its own folder and opens them again.
#include "platform/word/docx.h"
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/package_check.h"

#include <QFile>
#include <gtest/gtest.h>

namespace wordtest {

// A length attribute of an ODF element's tag, in points; -1 when it has no known unit.
inline double OdfPoints(const QString& tag, const char* attr)
{
    const QString v = tag.section(QStringLiteral(" %1=\"").arg(QLatin1String(attr)), 1).section('"', 0, 0);
    const double n = v.left(v.size() - 2).toDouble();
    return v.endsWith("in")   ? n * 72
           : v.endsWith("cm") ? n * 72 / 2.54
           : v.endsWith("mm") ? n * 72 / 25.4
                              : -1;
}

class SavingTest : public AppTest
{
protected:
    // Saves and opens the document again.
    word::Document Reopen(word::Document d)
    {
        // Always a new file in the test's folder: a new document's FullName is a bare name.
        const QString p = QStringLiteral("%1/存%2.docx").arg(dataPath()).arg(++saved_);
        EXPECT_TRUE(d.SaveAs(p));
        ExpectSelfContainedFile(p);
        d.Close();
        return app->Documents().Open(p);
    }
    QString DocumentXml(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        ExpectSelfContained(bytes, path);
        word::DocModel m;
        QString err;
        EXPECT_TRUE(word::ReadDocx(bytes, m, &err)) << err.toStdString();
        return QString::fromUtf8(m.parts.value("word/document.xml"));
    }
    // Saves the document under `name` in the test's folder and gives LibreOffice's flat ODF of
    // it; empty (with a failure) when the conversion fails.
    QString ThroughLibreOffice(word::Document d, const QString& name)
    {
        const QString file = dataPath() + '/' + name;
        EXPECT_TRUE(d.SaveAs(file));
        ExpectSelfContainedFile(file);
        QString out, err;
        if (!word::ConvertWithSoffice(file, dataPath(), "fodt", &out, &err)) {
            ADD_FAILURE() << err.toStdString();
            return {};
        }
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    int saved_ = 0;
};

} // namespace wordtest
