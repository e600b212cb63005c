#pragma once
// Find and Replacement on the selection or a range. The settings are Word's sticky ones: one
// set per application, kept from one Execute to the next.
#include "platform/word/wdtypes.h"

#include <QString>
#include <memory>
#include <optional>

namespace word {

struct RangeData;

// What Execute searches for and how; kept between searches.
struct FindState
{
    QString text, replacement;
    bool forward = true;
    int wrap = wdFindStop;
    bool matchCase = false, matchWholeWord = false, matchWildcards = false, format = false;
};

// Execute's named arguments, in Word's order; the ones left out keep the current settings.
struct FindArgs
{
    // Each member defaults to "not given", so callers name only the arguments they pass.
    std::optional<QString> FindText = {};
    std::optional<bool> MatchCase = {}, MatchWholeWord = {}, MatchWildcards = {}, MatchSoundsLike = {},
                        MatchAllWordForms = {}, Forward = {};
    std::optional<int> Wrap = {};
    std::optional<bool> Format = {};
    std::optional<QString> ReplaceWith = {};
    std::optional<int> Replace = {};
};

class Replacement
{
public:
    Replacement() = default;
    explicit Replacement(std::shared_ptr<FindState> s) : s_(std::move(s)) {}
    QString Text() const;
    void Text(const QString& v);
    void ClearFormatting() {}

private:
    std::shared_ptr<FindState> s_;
};

class Find
{
public:
    Find() = default;
    // With a null range, the find works on the document's selection.
    Find(std::weak_ptr<DocImpl> d, std::shared_ptr<RangeData> range);
    QString Text() const;
    void Text(const QString& v);
    bool Forward() const;
    void Forward(bool v);
    int Wrap() const;
    void Wrap(int v);
    bool MatchCase() const;
    void MatchCase(bool v);
    bool MatchWholeWord() const;
    void MatchWholeWord(bool v);
    bool MatchWildcards() const;
    void MatchWildcards(bool v);
    bool Format() const;
    void Format(bool v);
    // No format is ever set as a criterion, so there is nothing to clear.
    void ClearFormatting() {}
    word::Replacement Replacement() const;
    // Searches; on success the selection (or range) becomes the found text, or in extend mode
    // grows to it. With Replace it replaces the first or every occurrence. Gives whether it found.
    bool Execute(const FindArgs& args = {});
    bool Found() const { return found_; }

private:
    std::weak_ptr<DocImpl> d_;
    std::shared_ptr<RangeData> range_;
    std::shared_ptr<FindState> s_;
    bool found_ = false;
};

} // namespace word
