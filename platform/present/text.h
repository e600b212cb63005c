#pragma once
// Text frames, their text ranges and the ranges' font.
#include "platform/present/types.h"

#include <QString>
#include <memory>

namespace present {

class Font
{
public:
    Font() = default;
    Font(std::weak_ptr<PresImpl> p, int slide, int shape, int start, int length)
        : p_(std::move(p)), slide_(slide), shape_(shape), start_(start), length_(length)
    {
    }
    QString Name() const;
    bool Name(const QString& v);
    double Size() const;
    bool Size(double v); // 1 to 4000 points

private:
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0, shape_ = 0, start_ = 0, length_ = 0;
};

// Characters [Start, Start + Length) of one shape's text (0-based here; PowerPoint counts from 1).
class TextRange
{
public:
    TextRange() = default;
    TextRange(std::weak_ptr<PresImpl> p, int slide, int shape, int start, int length)
        : p_(std::move(p)), slide_(slide), shape_(shape), start_(start), length_(length)
    {
    }
    bool IsNull() const;
    QString Text() const;
    bool Text(const QString& v); // replaces the range's text; the range becomes the new text
    // Inserts after the range, which grows to hold it; gives the inserted text's range.
    TextRange InsertAfter(const QString& text);
    int Start() const { return start_ + 1; }
    int Length() const { return length_; }
    present::Font Font() const { return present::Font(p_, slide_, shape_, start_, length_); }

private:
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0, shape_ = 0, start_ = 0, length_ = 0;
};

class TextFrame
{
public:
    TextFrame() = default;
    TextFrame(std::weak_ptr<PresImpl> p, int slide, int shape)
        : p_(std::move(p)), slide_(slide), shape_(shape)
    {
    }
    bool HasText() const;
    present::TextRange TextRange() const; // the whole text; null for a shape without text

private:
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0, shape_ = 0;
};

} // namespace present
