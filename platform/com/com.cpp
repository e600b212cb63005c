#include "platform/com/com.h"

#include "platform/win/registry.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <dlfcn.h>

namespace com {

namespace {

const QString kClasses = "Software\\Classes\\";

QString normId(const QString& id)
{
    QString s = id.trimmed().toUpper();
    if (!s.startsWith('{'))
        s.prepend('{');
    if (!s.endsWith('}'))
        s.append('}');
    return s;
}

// Libraries stay loaded once opened: objects from them may be alive anywhere.
void* openLibrary(const QString& path, QString* error)
{
    static QMutex mutex;
    static QHash<QString, void*> loaded;
    QMutexLocker lock(&mutex);
    if (void* h = loaded.value(path))
        return h;
    void* h = ::dlopen(QFileInfo(path).absoluteFilePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        if (error)
            *error = QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    loaded.insert(path, h);
    return h;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool sameId(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    return normId(QString::fromLatin1(a)) == normId(QString::fromLatin1(b));
}

bool RegisterClass(const ClassInfo& info, const QString& libraryPath)
{
    using namespace win::reg;
    const QString clsid = normId(info.clsid);
    return SetValue(HKEY_LOCAL_MACHINE, kClasses + info.progId, "", info.progId) &&
           SetValue(HKEY_LOCAL_MACHINE, kClasses + info.progId + "\\CLSID", "", clsid) &&
           SetValue(HKEY_LOCAL_MACHINE, kClasses + "CLSID\\" + clsid, "", info.progId) &&
           SetValue(HKEY_LOCAL_MACHINE, kClasses + "CLSID\\" + clsid + "\\InprocServer32", "",
                    QFileInfo(libraryPath).absoluteFilePath()) &&
           SetValue(HKEY_LOCAL_MACHINE, kClasses + "CLSID\\" + clsid + "\\ProgID", "", info.progId) &&
           SetValue(HKEY_LOCAL_MACHINE, kClasses + "Interface\\" + normId(info.iid), "", clsid);
}

bool UnregisterClass(const ClassInfo& info)
{
    using namespace win::reg;
    const QString clsid = normId(info.clsid);
    DeleteKey(HKEY_LOCAL_MACHINE, kClasses + info.progId);
    DeleteKey(HKEY_LOCAL_MACHINE, kClasses + "CLSID\\" + clsid);
    DeleteKey(HKEY_LOCAL_MACHINE, kClasses + "Interface\\" + normId(info.iid));
    return !KeyExists(HKEY_LOCAL_MACHINE, kClasses + info.progId) &&
           !KeyExists(HKEY_LOCAL_MACHINE, kClasses + "CLSID\\" + clsid);
}

QString ClsidFromProgId(const QString& progId)
{
    if (progId.isEmpty())
        return {};
    return win::reg::GetValue(win::reg::HKEY_LOCAL_MACHINE, kClasses + progId + "\\CLSID", "");
}

QString LibraryOfClsid(const QString& clsid)
{
    if (clsid.isEmpty())
        return {};
    return win::reg::GetValue(win::reg::HKEY_LOCAL_MACHINE,
                              kClasses + "CLSID\\" + normId(clsid) + "\\InprocServer32", "");
}

QStringList PlatformLibraries()
{
    return {"libqb_win.so.1",  "libqb_com.so.1",   "libqb_ado.so.1",    "libqb_forms.so.1",
            "libqb_word.so.1", "libqb_boxes.so.1", "libqb_present.so.1"};
}

QString ModulePath(const void* addressInModule)
{
    Dl_info info{};
    if (!::dladdr(addressInModule, &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

HRESULT CreateInstance(const QString& progId, const char* iid, void** out, QString* error)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const QString clsid = ClsidFromProgId(progId);
    if (clsid.isEmpty()) {
        setError(error, "class not registered: " + progId);
        return REGDB_E_CLASSNOTREG;
    }
    const QString path = LibraryOfClsid(clsid);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        setError(error, "class library missing: " + path);
        return REGDB_E_CLASSNOTREG;
    }
    void* lib = openLibrary(path, error);
    if (!lib)
        return REGDB_E_CLASSNOTREG;
    auto getClass = reinterpret_cast<DllGetClassObjectFn>(::dlsym(lib, "DllGetClassObject"));
    if (!getClass) {
        setError(error, "no DllGetClassObject in " + path);
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    void* f = nullptr;
    const QByteArray id = clsid.toLatin1();
    HRESULT hr = getClass(id.constData(), IID_IClassFactory, &f);
    if (hr != S_OK || !f) {
        setError(error, "class factory refused");
        return hr != S_OK ? hr : E_FAIL;
    }
    auto* factory = static_cast<IClassFactory*>(f);
    hr = factory->CreateInstance(nullptr, iid, out);
    factory->Release();
    if (hr != S_OK) {
        *out = nullptr;
        setError(error, "interface not supported");
    }
    return hr;
}

HRESULT RegisterServer(const QString& libraryPath, bool unregister, QString* error)
{
    if (!QFileInfo(libraryPath).isFile()) {
        setError(error, "file not found: " + libraryPath);
        return E_FAIL;
    }
    void* lib = openLibrary(QFileInfo(libraryPath).absoluteFilePath(), error);
    if (!lib)
        return E_FAIL;
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(lib, entry));
    if (!fn) {
        setError(error, QString("no %1 in %2").arg(entry, libraryPath));
        return E_FAIL;
    }
    return fn();
}

} // namespace com
