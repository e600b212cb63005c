#pragma once
// Class servers: shared libraries that export the four in-process server entry points,
// found through the registry stand-in (ProgID -> CLSID -> library path).
#include <QString>
#include <QStringList>
#include <atomic>
#include <utility>

namespace com {

using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002L);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003L);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111L);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154L);
constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201L);

// Identifiers are kept in their registry form, "{8042F094-4970-4316-8B8A-71908BD5315E}".
inline constexpr const char IID_IUnknown[] = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char IID_IClassFactory[] = "{00000001-0000-0000-C000-000000000046}";

// Base of every interface. Virtual members after these three follow the interface's slot order.
struct IUnknown
{
    virtual HRESULT QueryInterface(const char* iid, void** out) = 0;
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

struct IClassFactory : IUnknown
{
    static constexpr const char IID[] = "{00000001-0000-0000-C000-000000000046}";
    virtual HRESULT CreateInstance(IUnknown* outer, const char* iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

bool sameId(const char* a, const char* b); // GUIDs compare ignoring case and braces

// Owning reference: AddRef on copy, Release on drop.
template <class T> class Ptr
{
public:
    Ptr() = default;
    explicit Ptr(T* p, bool addRef = false) : p_(p)
    {
        if (p_ && addRef)
            p_->AddRef();
    }
    Ptr(const Ptr& o) : p_(o.p_)
    {
        if (p_)
            p_->AddRef();
    }
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Ptr& operator=(Ptr o) noexcept
    {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ptr() { reset(); }
    void reset()
    {
        if (auto* p = std::exchange(p_, nullptr))
            p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** put()
    {
        reset();
        return &p_;
    }

private:
    T* p_ = nullptr;
};

// Reference counting and QueryInterface for a class implementing interface I with identifier iid.
template <class I> class Object : public I
{
public:
    HRESULT QueryInterface(const char* iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (sameId(iid, I::IID) || sameId(iid, IID_IUnknown)) {
            *out = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    unsigned long AddRef() override { return ++refs_; }
    unsigned long Release() override
    {
        const unsigned long n = --refs_;
        if (n == 0)
            delete this;
        return n;
    }

protected:
    ~Object() override = default;

private:
    std::atomic<unsigned long> refs_{1};
};

// What a server library tells the registry about one class.
struct ClassInfo
{
    const char* progId; // "QbCore.clsRegEx"
    const char* clsid;
    const char* iid;
};

// Records the class under HKEY_LOCAL_MACHINE\Software\Classes in the registry stand-in.
bool RegisterClass(const ClassInfo& info, const QString& libraryPath);
bool UnregisterClass(const ClassInfo& info);
QString ClsidFromProgId(const QString& progId);
QString LibraryOfClsid(const QString& clsid);

// The platform libraries (file names as their SONAMEs) the server libraries load from beside
// themselves: a start-up check that installs servers into the system folder puts these there too.
QStringList PlatformLibraries();

// The path of the shared library that holds the given address (a server's own file).
QString ModulePath(const void* addressInModule);

// CreateObject: looks the class up, loads its library, asks its class factory for the
// interface. A missing or broken library, an unknown ProgID or missing entry points give
// an empty pointer and the reason in `error` (never an exception).
HRESULT CreateInstance(const QString& progId, const char* iid, void** out, QString* error = nullptr);

template <class I> Ptr<I> CreateObject(const QString& progId, QString* error = nullptr)
{
    void* p = nullptr;
    if (CreateInstance(progId, I::IID, &p, error) != S_OK)
        return {};
    return Ptr<I>(static_cast<I*>(p));
}

// Registers or unregisters a server library by calling its entry points (what regsvr32 does).
HRESULT RegisterServer(const QString& libraryPath, bool unregister, QString* error = nullptr);

} // namespace com

// The four entry points every server library exports.
#define COM_SERVER_EXPORT extern "C" __attribute__((visibility("default")))
extern "C" {
using DllGetClassObjectFn = com::HRESULT (*)(const char* clsid, const char* iid, void** out);
using DllCanUnloadNowFn = com::HRESULT (*)();
using DllRegisterServerFn = com::HRESULT (*)();
using DllUnregisterServerFn = com::HRESULT (*)();
}
