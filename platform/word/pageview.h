#pragma once
// The print-layout view: the body laid out on pages of the document's size and margins, with
// headers and footers, and floating shapes at their place with the text wrapping round them.
#include "platform/word/model.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

namespace word {

class DocImpl;
class DocumentView;

// The page (1-based) a body position falls on in print layout.
int PageOfPosition(const std::shared_ptr<DocImpl>& d, int pos);

// Where a floating shape stands on its page, in points from the page's top left corner.
struct PlacedShape
{
    int id = 0;
    int page = 0;
    QRectF rect;
    bool visible = true;
    int wrapType = 0;
};

// A display copy of the body laid out on pages: floating shapes with text wrapping become
// floats, hidden text follows the view setting. Positions map back to the body's.
class PageLayoutCopy
{
public:
    explicit PageLayoutCopy(const std::shared_ptr<DocImpl>& d);
    ~PageLayoutCopy();
    QTextDocument* doc() const { return copy_.get(); }
    int pageCount() const;
    QSizeF pageSizePx() const { return pagePx_; }
    int toCopy(int bodyPos) const;
    int toBody(int copyPos) const;
    const std::vector<PlacedShape>& shapes() const { return shapes_; }

private:
    std::unique_ptr<QTextDocument> copy_;
    QSizeF pagePx_;
    std::vector<std::pair<int, int>> shifts_; // body position → copy characters inserted before it
    std::vector<PlacedShape> shapes_;
};

} // namespace word
