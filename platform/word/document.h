#pragma once
// Documents and the collection of the open ones.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

class Document
{
public:
    Document() = default;
    explicit Document(std::weak_ptr<DocImpl> d) : d_(std::move(d)) {}
    bool IsNull() const;
    QString Name() const;
    QString FullName() const;
    QString Path() const;
    bool Saved() const;
    void Saved(bool v);
    bool Activate();
    bool SaveAs(const QString& FileName);
    bool Save();
    bool Close(int SaveChanges = wdDoNotSaveChanges);
    word::Paragraphs Paragraphs() const;
    word::Range Content() const;
    word::Range Range(int Start = 0, int End = -1) const; // -1: the end of the story
    word::Fields Fields() const;
    word::Tables Tables() const;             // tables.h
    word::InlineShapes InlineShapes() const; // shapes.h
    word::Shapes Shapes() const;             // shapes.h
    word::PageSetup PageSetup() const;       // pagesetup.h
    word::Sections Sections() const;         // pagesetup.h
    word::Bookmarks Bookmarks() const;
    word::Hyperlinks Hyperlinks() const;
    // List numbers and LISTNUM fields become literal text.
    bool ConvertNumbersToText();
    bool Undo(int Times = 1);
    bool Redo(int Times = 1);
    word::Window ActiveWindow() const;
    std::shared_ptr<DocImpl> impl() const { return d_.lock(); }
    bool operator==(const Document& o) const { return impl() == o.impl(); }

private:
    std::weak_ptr<DocImpl> d_;
};

class Documents
{
public:
    Documents() = default;
    explicit Documents(std::weak_ptr<Application> a) : a_(std::move(a)) {}
    int Count() const;
    Document Item(int index) const;                 // 1-based
    Document Item(const QString& nameOrPath) const; // full path or bare name
    Document Add(const QString& Template = {}, bool NewTemplate = false, int DocumentType = 0,
                 bool Visible = true);
    Document Open(const QString& FileName, bool ConfirmConversions = false, bool ReadOnly = false,
                  bool AddToRecentFiles = false, bool Visible = true);
    bool Close(int SaveChanges = wdDoNotSaveChanges);
    std::vector<Document> all() const;

private:
    std::weak_ptr<Application> a_;
};

} // namespace word
