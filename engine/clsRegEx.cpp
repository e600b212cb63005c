#include "engine/clsRegEx_impl.h"
#include "engine/libstate.h"
#include "platform/com/server.h"

namespace qbcore {

QString& TempDoc1()
{
    static QString value;
    return value;
}

QString& TempDoc2()
{
    static QString value;
    return value;
}

} // namespace qbcore

clsRegEx::clsRegEx()
{
    ++com::ServerLocks();
}

clsRegEx::~clsRegEx()
{
    VaBarObj_ = nullptr;
    TxListObj_ = nullptr;
    ListVObj_ = nullptr;
    TreeVObj_ = nullptr;
    // A bank left open goes with the object.
    if (m_MdbConn && !m_MdbConn->ConnectionString().isEmpty())
        CloseMdbConn();
    --com::ServerLocks();
}
