#include "engine/Engine.h"

namespace {

com::Ptr<_clsRegEx>& reference()
{
    static com::Ptr<_clsRegEx> engine;
    return engine;
}

} // namespace

com::Ptr<_clsRegEx>& Engine()
{
    auto& engine = reference();
    if (!engine)
        engine = com::CreateObject<_clsRegEx>("QbCore.clsRegEx");
    return engine;
}

void DropEngine()
{
    reference().reset();
}
