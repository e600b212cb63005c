// Word: attaching, quitting, and the document extension Word's version decides.
#include "engine/clsRegEx_impl.h"
#include "platform/win/vb.h"
#include "platform/word/word.h"

word::Application* clsRegEx::GETWord()
{
    // The running application, else a new one that stays invisible; the engine keeps no reference.
    return word::Application::Instance().get();
}

void clsRegEx::CloSeWord(bool value)
{
    if (word::Application* app = GETWord())
        app->Quit(value ? word::wdSaveChanges : word::wdDoNotSaveChanges);
}

QString clsRegEx::FileKzm()
{
    word::Application* app = GETWord();
    if (!app)
        return FileKzm_;
    const QString version = app->Version();
    if (version.isEmpty() || !version[0].isDigit())
        return FileKzm_; // a failed call: the stored extension stays
    FileKzm_ = vb::Val(vb::Left(version, 2)) < 12 ? ".doc" : ".docx";
    return FileKzm_;
}
