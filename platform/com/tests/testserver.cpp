#include "platform/com/tests/testserver.h"
#include "platform/com/server.h"

namespace {

class TestCalc final : public com::Object<ITestCalc>
{
public:
    int Add(int a, int b) override { return a + b; }
    QString Echo(const QString& s) override { return "回声:" + s; }
};

const com::ClassInfo kInfo{"QbTest.Calc", "{1D2C3B4A-5E6F-4A7B-8C9D-0E1F2A3B4C5D}", ITestCalc::IID};

} // namespace

COM_DEFINE_SERVER(kInfo, TestCalc, ITestCalc)
