#pragma once
// A range's fields.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <vector>

namespace word {

class Field
{
public:
    Field() = default;
    Field(std::weak_ptr<DocImpl> d, int id) : d_(std::move(d)), id_(id) {}
    bool IsNull() const;
    int Type() const;
    QString Code() const; // the code text
    word::Range Result() const;
    bool Select();
    bool Delete();
    bool Update();
    int Id() const { return id_; }

private:
    std::weak_ptr<DocImpl> d_;
    int id_ = 0;
};

class Fields
{
public:
    Fields() = default;
    Fields(std::weak_ptr<DocImpl> d, int start, int end) : d_(std::move(d)), start_(start), end_(end) {}
    int Count() const;
    Field Item(int index) const; // 1-based
    // Replaces the range with a field; with wdFieldEmpty the text is the whole code.
    Field Add(const word::Range& range, int Type = wdFieldEmpty, const QString& Text = {},
              bool PreserveFormatting = false);
    bool Update();
    std::vector<Field> all() const;
    auto begin() const { return items_().begin(); }
    auto end() const { return cache_.end(); }

private:
    const std::vector<Field>& items_() const;
    std::weak_ptr<DocImpl> d_;
    int start_ = 0, end_ = -1;
    mutable std::vector<Field> cache_;
};

// An argument of an EQ switch taken as text: the characters that end or open an argument, the
// escape itself and the list separator stand escaped, so that no text can change the field.
QString EqArgument(const QString& text);

} // namespace word
