#pragma once
// Presentations, their slides and the slides' shapes.
#include "platform/present/shapes.h"
#include "platform/present/types.h"

#include <QString>
#include <memory>

namespace present {

class Slide
{
public:
    Slide() = default;
    Slide(std::weak_ptr<PresImpl> p, int id) : p_(std::move(p)), id_(id) {}
    bool IsNull() const;
    int SlideIndex() const; // 1-based; 0 when gone
    int SlideID() const { return id_; }
    int Layout() const;
    present::Shapes Shapes() const { return present::Shapes(p_, id_); }
    present::Presentation Parent() const;

private:
    std::weak_ptr<PresImpl> p_;
    int id_ = 0;
};

class Slides
{
public:
    Slides() = default;
    explicit Slides(std::weak_ptr<PresImpl> p) : p_(std::move(p)) {}
    int Count() const;
    Slide Item(int index) const; // 1-based
    // A new slide at `Index` (1 to Count + 1) with one of the layouts (1 to 36).
    Slide Add(int Index, int Layout);

private:
    std::weak_ptr<PresImpl> p_;
};

class Presentation
{
public:
    Presentation() = default;
    explicit Presentation(std::weak_ptr<PresImpl> p) : p_(std::move(p)) {}
    bool IsNull() const;
    QString Name() const;
    QString FullName() const;
    bool Saved() const;
    present::Slides Slides() const { return present::Slides(p_); }
    // Writes .pptx content; a name without .pptx or .ppt gets .pptx. Fonts are not embedded.
    bool SaveAs(const QString& FileName, int FileFormat = ppSaveAsDefault,
                int EmbedTrueTypeFonts = msoTriStateMixed);
    bool Save();
    void Close();
    DocumentWindow Window() const; // its window; null without one
    std::shared_ptr<PresImpl> impl() const { return p_.lock(); }

private:
    std::weak_ptr<PresImpl> p_;
};

} // namespace present
