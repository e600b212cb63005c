#pragma once
// Helpers for a class-server library with one creatable class.
#include "platform/com/com.h"

#include <atomic>

namespace com {

std::atomic<long>& ServerLocks(); // objects alive plus LockServer calls, per server library

template <class Impl, class I> class ClassFactory final : public Object<IClassFactory>
{
public:
    HRESULT CreateInstance(IUnknown* outer, const char* iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_CLASSNOTAVAILABLE; // no aggregation
        if (!sameId(iid, I::IID) && !sameId(iid, IID_IUnknown))
            return E_NOINTERFACE;
        Impl* obj = new (std::nothrow) Impl();
        if (!obj)
            return E_FAIL;
        *out = static_cast<I*>(obj);
        return S_OK;
    }
    HRESULT LockServer(bool lock) override
    {
        lock ? ++ServerLocks() : --ServerLocks();
        return S_OK;
    }
};

} // namespace com

// Defines the four entry points for one class. `info` is a com::ClassInfo.
// The server finds its own file through an object of internal linkage: an exported name could
// resolve to another library's copy.
#define COM_DEFINE_SERVER(info, Impl, Interface)                                                             \
    namespace {                                                                                              \
    const char com_module_anchor = 0;                                                                        \
    }                                                                                                        \
    namespace com {                                                                                          \
    std::atomic<long>& ServerLocks()                                                                         \
    {                                                                                                        \
        static std::atomic<long> locks{0};                                                                   \
        return locks;                                                                                        \
    }                                                                                                        \
    }                                                                                                        \
    COM_SERVER_EXPORT com::HRESULT DllGetClassObject(const char* clsid, const char* iid, void** out)         \
    {                                                                                                        \
        if (!out)                                                                                            \
            return com::E_POINTER;                                                                           \
        *out = nullptr;                                                                                      \
        if (!clsid || !com::sameId(clsid, (info).clsid))                                                     \
            return com::CLASS_E_CLASSNOTAVAILABLE;                                                           \
        auto* f = new com::ClassFactory<Impl, Interface>();                                                  \
        const com::HRESULT hr = f->QueryInterface(iid, out);                                                 \
        f->Release();                                                                                        \
        return hr;                                                                                           \
    }                                                                                                        \
    COM_SERVER_EXPORT com::HRESULT DllCanUnloadNow()                                                         \
    {                                                                                                        \
        return com::ServerLocks().load() == 0 ? com::S_OK : com::S_FALSE;                                    \
    }                                                                                                        \
    COM_SERVER_EXPORT com::HRESULT DllRegisterServer()                                                       \
    {                                                                                                        \
        return com::RegisterClass((info), com::ModulePath(&com_module_anchor)) ? com::S_OK                   \
                                                                               : com::SELFREG_E_CLASS;       \
    }                                                                                                        \
    COM_SERVER_EXPORT com::HRESULT DllUnregisterServer()                                                     \
    {                                                                                                        \
        return com::UnregisterClass(info) ? com::S_OK : com::SELFREG_E_CLASS;                                \
    }
