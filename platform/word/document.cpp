#include "platform/word/bookmarks.h"
#include "platform/word/docimpl.h"
#include "platform/word/docx.h"
#include "platform/word/hyperlinks.h"
#include "platform/word/numbering.h"
#include "platform/word/rangeimpl.h"
#include "platform/word/view.h"

#include <QFileInfo>

namespace word {

// ---------------------------------------------------------------- Document

bool Document::IsNull() const
{
    return !Live(d_);
}

QString Document::Name() const
{
    auto d = Live(d_);
    return d ? d->name() : QString();
}

QString Document::FullName() const
{
    auto d = Live(d_);
    return d ? (d->fullName.isEmpty() ? d->untitledName : d->fullName) : QString();
}

QString Document::Path() const
{
    auto d = Live(d_);
    return d && !d->fullName.isEmpty() ? QFileInfo(d->fullName).absolutePath() : QString();
}

bool Document::Saved() const
{
    auto d = Live(d_);
    // A body not yet built is as it was read, unless it was changed in its XML.
    return d && (d->model.bodyPending() ? !d->model.lazyChanged : !d->body()->isModified());
}

void Document::Saved(bool v)
{
    if (auto d = Live(d_))
        d->body()->setModified(!v);
}

bool Document::Activate()
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (auto a = d->app.lock())
        a->activate(d);
    return true;
}

bool Document::SaveAs(const QString& FileName)
{
    auto d = Live(d_);
    if (!d || FileName.isEmpty())
        return false;
    d->ensureRendered();
    QString err;
    const QString path = QFileInfo(FileName).absoluteFilePath();
    if (!SaveDocumentFile(path, d->model, &err)) {
        if (auto a = d->app.lock())
            a->setError(err);
        return false;
    }
    if (!d->embedded) {
        d->fullName = path;
        if (!d->model.bodyPending())
            d->body()->setModified(false);
        else
            d->model.lazyChanged = false;
        d->syncWindow();
    }
    return true;
}

bool Document::Save()
{
    auto d = Live(d_);
    if (!d || d->fullName.isEmpty())
        return false;
    return SaveAs(d->fullName);
}

bool Document::Close(int SaveChanges)
{
    auto d = Live(d_);
    if (!d)
        return false;
    if (SaveChanges == wdSaveChanges && !Saved() && !d->fullName.isEmpty() && !Save())
        return false;
    if (d->embedded) {
        // The pane keeps its object; closing only ends the editing of it.
        ShowDocumentWindow(d, false);
        return true;
    }
    d->closed = true;
    if (d->window)
        d->window->deleteLater();
    if (auto a = d->app.lock())
        a->remove(d);
    return true;
}

word::Paragraphs Document::Paragraphs() const
{
    auto d = Live(d_);
    return d ? word::Paragraphs(d, 0, -1) : word::Paragraphs();
}

word::Range Document::Content() const
{
    auto d = Live(d_);
    return d ? word::Range(d->range(0, d->storyEnd())) : word::Range();
}

word::Range Document::Range(int Start, int End) const
{
    auto d = Live(d_);
    return d ? word::Range(d->range(Start, End)) : word::Range();
}

word::Fields Document::Fields() const
{
    auto d = Live(d_);
    return d ? word::Fields(d, 0, -1) : word::Fields();
}

word::Bookmarks Document::Bookmarks() const
{
    return word::Bookmarks(d_);
}

word::Hyperlinks Document::Hyperlinks() const
{
    return word::Hyperlinks(d_);
}

bool Document::ConvertNumbersToText()
{
    auto d = Live(d_);
    if (!d)
        return false;
    word::ConvertNumbersToText(*d);
    return true;
}

bool Document::Undo(int Times)
{
    auto d = Live(d_);
    return d && d->undo(Times);
}

bool Document::Redo(int Times)
{
    auto d = Live(d_);
    return d && d->redo(Times);
}

word::Window Document::ActiveWindow() const
{
    return word::Window(d_);
}

// ---------------------------------------------------------------- Documents

int Documents::Count() const
{
    auto a = a_.lock();
    return a && a->Running() ? int(a->docs.size()) : 0;
}

Document Documents::Item(int index) const
{
    auto a = a_.lock();
    if (!a || !a->Running() || index < 1 || index > int(a->docs.size()))
        return {};
    return Document(a->docs[size_t(index - 1)]);
}

Document Documents::Item(const QString& nameOrPath) const
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    const QString full = QFileInfo(nameOrPath).absoluteFilePath();
    for (const auto& d : a->docs)
        if (!d->fullName.isEmpty() && d->fullName == full)
            return Document(d);
    for (const auto& d : a->docs)
        if (d->name().compare(nameOrPath, Qt::CaseInsensitive) == 0)
            return Document(d);
    return {};
}

std::vector<Document> Documents::all() const
{
    std::vector<Document> out;
    if (auto a = a_.lock(); a && a->Running())
        for (const auto& d : a->docs)
            out.emplace_back(d);
    return out;
}

Document Documents::Add(const QString& Template, bool, int, bool Visible)
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    auto d = std::make_shared<DocImpl>();
    d->app = a;
    if (!Template.isEmpty()) {
        QString err;
        if (!LoadDocumentFile(Template, d->model, &err)) {
            a->setError(err);
            return {};
        }
        d->afterLoad();
    }
    d->untitledName = QStringLiteral("文档%1").arg(a->nextUntitled());
    a->docs.push_back(d);
    a->activate(d);
    if (Visible && a->Visible())
        ShowDocumentWindow(d, true);
    return Document(d);
}

Document Documents::Open(const QString& FileName, bool, bool, bool, bool Visible)
{
    auto a = a_.lock();
    if (!a || !a->Running())
        return {};
    const QString full = QFileInfo(FileName).absoluteFilePath();
    for (const auto& d : a->docs)
        if (d->fullName == full) {
            a->activate(d);
            return Document(d);
        }
    auto d = std::make_shared<DocImpl>();
    d->app = a;
    QString err;
    // Reading the text and saving again need no text document: it is built when first needed.
    d->model.deferBody = true;
    const bool loaded = LoadDocumentFile(full, d->model, &err);
    d->model.deferBody = false;
    if (!loaded) {
        a->setError(err);
        return {};
    }
    d->afterLoad();
    d->fullName = full;
    a->docs.push_back(d);
    a->activate(d);
    if (Visible && a->Visible())
        ShowDocumentWindow(d, true);
    return Document(d);
}

bool Documents::Close(int SaveChanges)
{
    bool ok = true;
    for (Document& d : all())
        ok &= d.Close(SaveChanges);
    return ok;
}

} // namespace word
