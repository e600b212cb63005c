#pragma once
// One object per process for state that several libraries carry a copy of this code for (the
// forms code is linked statically into the programs and into the engine library): the first
// copy to ask creates it and hangs it on the application object, the others find it there.
#include <QCoreApplication>
#include <QObject>
#include <QVariant>

namespace forms::detail {

template <class T> T& AppShared(const char* name)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        static T local;
        return local;
    }
    const QVariant v = app->property(name);
    if (v.isValid())
        return *reinterpret_cast<T*>(v.value<quintptr>());
    T* obj = new T;
    app->setProperty(name, QVariant::fromValue(reinterpret_cast<quintptr>(obj)));
    // Released with the application object.
    auto* keeper = new QObject(app);
    QObject::connect(keeper, &QObject::destroyed, [obj] { delete obj; });
    return *obj;
}

} // namespace forms::detail
