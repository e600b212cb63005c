#pragma once
// Word's screen held still while a member writes many small pieces into a document, as a macro
// does for speed; the screen shows the result once, when the hold ends.
#include "platform/word/word.h"

namespace qbpaper {

class ScreenHold
{
public:
    explicit ScreenHold(word::Application* app) : app_(app), was_(app && app->ScreenUpdating())
    {
        if (app_)
            app_->ScreenUpdating(false);
    }
    ~ScreenHold()
    {
        if (app_)
            app_->ScreenUpdating(was_);
    }
    // Holds the windows of documents opened since, too.
    void again() const
    {
        if (app_)
            app_->ScreenUpdating(false);
    }
    ScreenHold(const ScreenHold&) = delete;
    ScreenHold& operator=(const ScreenHold&) = delete;

private:
    word::Application* app_;
    bool was_;
};

} // namespace qbpaper
