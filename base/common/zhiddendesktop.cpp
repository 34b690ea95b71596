#include "base/common/zhiddendesktop.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace zhiddendesktop {
QMutex g_mutex;
// Every desktop made in this process, open (users > 0) or closed; named desktops are few. Never
// destroyed, so the desktops stay reachable to the end of the process
QMap<QString, ZHiddenDesktop *> &g_desktops = *new QMap<QString, ZHiddenDesktop *>;
} // namespace zhiddendesktop

ZHiddenDesktop *ZHiddenDesktop::acquire(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    QMutexLocker locker(&zhiddendesktop::g_mutex);
    ZHiddenDesktop *&desktop = zhiddendesktop::g_desktops[name];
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
    // Desktops are kept for the life of the process, so a handle released once too often still
    // points at a live object and changes nothing
    for (ZHiddenDesktop *known : qAsConst(zhiddendesktop::g_desktops)) {
        if (known == desktop) {
            if (desktop->m_users > 0)
                --desktop->m_users;
            return;
        }
    }
}

bool ZHiddenDesktop::isOpen(const QString &name)
{
    QMutexLocker locker(&zhiddendesktop::g_mutex);
    const ZHiddenDesktop *desktop = zhiddendesktop::g_desktops.value(name);
    return desktop && desktop->m_users > 0;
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
