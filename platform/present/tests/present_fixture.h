#pragma once
// A test with the program's presentation application, quit at the end.
#include "platform/present/present.h"
#include "platform/present/presimpl.h"
#include "tests/harness/harness.h"

#include <QImage>

namespace presenttest {

class PresentTest : public qbtest::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        app = present::Application::Instance();
    }
    void TearDown() override
    {
        if (auto a = present::Application::GetObject())
            a->Quit();
        ProgramFolderTest::TearDown();
    }
    // A presentation with one blank slide, as the drawing board starts one (without placeholders).
    present::Presentation Blank(bool window = true)
    {
        present::Presentation p = app->Presentations().Add(window);
        p.Slides().Add(1, present::ppLayoutBlank);
        return p;
    }
    QString PngFile(const QString& name, QSize size = QSize(40, 30), QColor colour = Qt::red)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dataPath() + "/" + name;
        img.save(path, "PNG");
        return path;
    }
    std::shared_ptr<present::Application> app;
};

} // namespace presenttest
