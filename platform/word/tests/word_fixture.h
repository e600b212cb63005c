#pragma once
// The application test with small helpers to make documents.
#include "platform/word/tests/app_fixture.h"
#include "platform/word/tests/docx_maker.h"
#include "platform/word/word.h"
#include "tests/harness/harness.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wordtest {

using namespace word;

class WordTest : public AppTest
{
protected:
    // A new document holding `text` (paragraphs ended by \r).
    Document NewDoc(const QString& text = {})
    {
        Document d = app->Documents().Add();
        if (!text.isEmpty())
            d.Content().Text(text);
        return d;
    }
    QStringList ParaTexts(const Document& d)
    {
        QStringList out;
        for (const Paragraph& p : d.Paragraphs().all())
            out << p.Range().Text();
        return out;
    }
};

// With packages written as files of a temporary folder of its own.
class PackageTest : public WordTest
{
protected:
    QTemporaryDir dir;
    int files = 0;

    QString Write(const QByteArray& package)
    {
        const QString path = dir.filePath(QStringLiteral("d%1.docx").arg(++files));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(package);
        return path;
    }
};

} // namespace wordtest
