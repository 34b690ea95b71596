#include "zhiddendesktop.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace zhiddendesktop {
QMutex g_mutex;
QMap<QString, ZHiddenDesktop *> g_open;
} // namespace zhiddendesktop

ZHiddenDesktop *ZHiddenDesktop::acquire(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    QMutexLocker locker(&zhiddendesktop::g_mutex);
    ZHiddenDesktop *&desktop = zhiddendesktop::g_open[name];
    if (!desktop)
        desktop = new ZHiddenDesktop(name);
    ++desktop->m_users;
    return desktop;
}

void ZHiddenDesktop::release(ZHiddenDesktop *desktop)
{
    if (!desktop)
        return;
    QMutexLocker locker(&zhiddendesktop::g_mutex);
    auto it = zhiddendesktop::g_open.find(desktop->m_name);
    if (it == zhiddendesktop::g_open.end() || it.value() != desktop)
        return;
    if (--desktop->m_users > 0)
        return;
    zhiddendesktop::g_open.erase(it);
    delete desktop;
}

bool ZHiddenDesktop::isOpen(const QString &name)
{
    QMutexLocker locker(&zhiddendesktop::g_mutex);
    return zhiddendesktop::g_open.contains(name);
}

QProcessEnvironment ZHiddenDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("offscreen"));
    // LibreOffice's own head-less rendering
    env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
    env.insert(QStringLiteral("ZV_DESKTOP"), m_name);
    return env;
}
