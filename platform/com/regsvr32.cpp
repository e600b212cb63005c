// regsvr32 [/s] [/u] <library>: registers or unregisters a class server library.
#include "platform/com/com.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool silent = false, unregister = false;
    QString file;
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args) {
        const QString l = a.toLower();
        if (l == "/s" || l == "-s")
            silent = true;
        else if (l == "/u" || l == "-u")
            unregister = true;
        else if (file.isEmpty())
            file = a;
    }
    if (file.isEmpty()) {
        if (!silent)
            std::fprintf(stderr, "用法: regsvr32 [/s] [/u] <组件文件>\n");
        return 3;
    }
    QString error;
    const com::HRESULT hr = com::RegisterServer(file, unregister, &error);
    if (!silent) {
        if (hr == com::S_OK)
            std::printf("%s 中的 %s 已成功。\n", qPrintable(file),
                        unregister ? "DllUnregisterServer" : "DllRegisterServer");
        else
            std::fprintf(stderr, "无法%s %s: %s\n", unregister ? "注销" : "注册", qPrintable(file),
                         qPrintable(error));
    }
    return hr == com::S_OK ? 0 : 4;
}
