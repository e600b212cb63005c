#pragma once
// The presentation document of the slide show: one question, its answer lines and its answer
// document on a narrow page, shown full screen in the word processor. Every step works on the
// document's own objects, never on whatever document happens to be active.
#include "platform/word/word.h"

#include <QString>
#include <QStringList>

namespace slides {

// "Quilmo演示" with the program's document extension.
QString DocumentName();

// What one slide shows.
struct Slide
{
    QString question;    // the question's document
    QString answer;      // its answer document, "" when it has none
    QStringList answers; // the answer boxes' values, in order
    QString failure;     // when not empty: the question could not be read, and this says why
};

class ShowDocument
{
public:
    explicit ShowDocument(word::Application* app) : app_(app) {}
    // Finds the presentation document among the open ones, or creates it and saves it into
    // `folder` (which ends with a separator). False when the word processor gives none.
    bool Open(const QString& folder);
    // Replaces the content by the slide and lays the page out at the zoom.
    bool Fill(const Slide& slide, int zoom);
    // The page, the view and the floating shapes for the zoom.
    void Layout(int zoom);
    // Full-screen view off, bars and status bar back, print-layout zoom 100 %, and the document
    // closed without saving.
    void End();
    // 隐藏: hides the document's window, or shows it again.
    void ToggleWindow();
    // 公式: an equation object at the document's insertion point.
    bool InsertEquation();
    word::Document document() const { return doc_; }
    // The text width of the page laid out last, in points.
    int TextWidth() const { return textWidth_; }

private:
    bool live() const;
    word::Application* app_;
    word::Document doc_;
    int textWidth_ = 0;
};

} // namespace slides
