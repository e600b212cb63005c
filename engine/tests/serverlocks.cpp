// The tests build the engine class into their own program, without the server's entry points.
#include "platform/com/server.h"

namespace com {

std::atomic<long>& ServerLocks()
{
    static std::atomic<long> locks{0};
    return locks;
}

} // namespace com
