#pragma once
#include "platform/com/com.h"

struct ITestCalc : com::IUnknown
{
    static constexpr const char IID[] = "{6B0F3E2A-1C4D-4E5F-9A8B-7C6D5E4F3A21}";
    virtual int Add(int a, int b) = 0;
    virtual QString Echo(const QString& s) = 0;
};
