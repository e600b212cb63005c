#pragma once
// What the engine asks of a handed-over progress bar: the bar shows Value out of Max.
#include <cstdint>

namespace forms {

class ProgressBar
{
public:
    virtual ~ProgressBar() = default;
    virtual int32_t Max() const = 0;
    virtual void Max(int32_t v) = 0;
    virtual int32_t Value() const = 0;
    virtual void Value(int32_t v) = 0;
    virtual bool Visible() const = 0;
    virtual void Visible(bool v) = 0;
};

} // namespace forms
