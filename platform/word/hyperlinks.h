#pragma once
// The document's text hyperlinks (w:hyperlink), in document order.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

class Hyperlink
{
public:
    Hyperlink() = default;
    Hyperlink(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    bool IsNull() const;
    // The web address, or empty for a link inside the document.
    QString Address() const;
    // Only clearing is offered: the link then leads nowhere and keeps its text.
    bool Address(const QString& v);
    QString SubAddress() const; // the bookmark a link inside the document goes to
    QString TextToDisplay() const;
    word::Range Range() const;
    // Removes the link; its text stays.
    bool Delete();

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

class Hyperlinks
{
public:
    Hyperlinks() = default;
    explicit Hyperlinks(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    int Count() const;
    Hyperlink Item(int index) const; // 1-based
    std::vector<Hyperlink> all() const;

private:
    std::weak_ptr<DocImpl> d_;
};

} // namespace word
