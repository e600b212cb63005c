// The class server: QbCore.so serves clsRegEx.
#include "engine/clsRegEx_impl.h"
#include "platform/com/server.h"

namespace {

const com::ClassInfo kInfo{"QbCore.clsRegEx", "{586F277D-6E78-428E-8946-D86C34F41CAD}", _clsRegEx::IID};

} // namespace

COM_DEFINE_SERVER(kInfo, clsRegEx, _clsRegEx)
