#include "model/media/zcoremediauser.h"

#include <QMutexLocker>
#include <QRecursiveMutex>

#include "model/media/zcoremediacreator.h"

ZCoreMediaUser::ZCoreMediaUser() = default;

ZCoreMediaUser::~ZCoreMediaUser() = default;

IZorvaneMedia *ZCoreMediaUser::attachCore(ZCoreMediaCreator *creator, IZorvaneMedia *core, int previewMode)
{
    if (!creator)
        return nullptr;
    IZorvaneMedia *attached = creator->attachUserToCore(this, core, previewMode);
    if (attached) {
        QMutexLocker lock(&m_holdMutex);
        m_holdings[creator].append(attached);
    }
    return attached;
}

IZorvaneMedia *ZCoreMediaUser::createCore(ZCoreMediaCreator *creator, int previewMode)
{
    if (!creator)
        return nullptr;
    IZorvaneMedia *core = creator->createCoreFor(this, previewMode);
    if (core) {
        QMutexLocker lock(&m_holdMutex);
        m_holdings[creator].append(core);
    }
    return core;
}

void ZCoreMediaUser::watch(ZCoreMediaCreator *creator)
{
    QMutexLocker lock(&m_watchMutex);
    if (!creator || m_watched.contains(creator))
        return;
    creator->addWatcher(this);
    m_watched.append(creator);
}

void ZCoreMediaUser::releaseCore(ZCoreMediaCreator *creator, IZorvaneMedia *core)
{
    QMutexLocker lock(&m_holdMutex);
    auto it = m_holdings.find(creator);
    if (it == m_holdings.end())
        return;
    creator->releaseCoreFor(this, core);
    // The creator may have told this holder to forget the object meanwhile.
    it = m_holdings.find(creator);
    if (it == m_holdings.end())
        return;
    it.value().removeOne(core);
    if (it.value().isEmpty())
        m_holdings.erase(it);
}

void ZCoreMediaUser::unwatch(ZCoreMediaCreator *creator)
{
    QMutexLocker lock(&m_watchMutex);
    if (!creator || !m_watched.contains(creator))
        return;
    creator->removeWatcher(this);
    m_watched.removeOne(creator);
}

void ZCoreMediaUser::releaseAllCores()
{
    {
        QMutexLocker lock(&m_holdMutex);
        const auto held = m_holdings;
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            for (IZorvaneMedia *core : it.value())
                it.key()->releaseCoreFor(this, core);
        }
        m_holdings.clear();
    }
    QMutexLocker lock(&m_watchMutex);
    const QList<ZCoreMediaCreator *> watched = m_watched;
    m_watched.clear();
    for (ZCoreMediaCreator *creator : watched)
        creator->removeWatcher(this);
}

bool ZCoreMediaUser::holdsCoreOf(ZCoreMediaCreator *creator) const
{
    QMutexLocker lock(&m_holdMutex);
    return m_holdings.contains(creator);
}

void ZCoreMediaUser::onCreatorNotify(IZorvaneMedia *core, int *state)
{
    Q_UNUSED(core)
    Q_UNUSED(state)
}

void ZCoreMediaUser::onCreatorInitState(ZCoreMediaCreator *creator, int state)
{
    Q_UNUSED(creator)
    Q_UNUSED(state)
}

void ZCoreMediaUser::onCreatorSourceState(ZCoreMediaCreator *creator, int *state)
{
    Q_UNUSED(creator)
    Q_UNUSED(state)
}

void ZCoreMediaUser::applyHdrToSdr(bool on)
{
    Q_UNUSED(on)
}

void ZCoreMediaUser::followMediaSize(int width, int height, bool refit)
{
    Q_UNUSED(width)
    Q_UNUSED(height)
    Q_UNUSED(refit)
}

void ZCoreMediaUser::followMediaName(const QString &name)
{
    Q_UNUSED(name)
}

QMap<ZCoreMediaCreator *, QList<IZorvaneMedia *>> ZCoreMediaUser::holdings() const
{
    QMutexLocker lock(&m_holdMutex);
    return m_holdings;
}

bool ZCoreMediaUser::isWatching(ZCoreMediaCreator *creator) const
{
    QMutexLocker lock(&m_watchMutex);
    return m_watched.contains(creator);
}

void ZCoreMediaUser::forgetCores(ZCoreMediaCreator *creator, const QList<IZorvaneMedia *> &cores)
{
    QMutexLocker lock(&m_holdMutex);
    auto it = m_holdings.find(creator);
    if (it == m_holdings.end())
        return;
    for (IZorvaneMedia *core : cores)
        it.value().removeAll(core);
    if (it.value().isEmpty())
        m_holdings.erase(it);
}

void ZCoreMediaUser::forgetCreator(ZCoreMediaCreator *creator)
{
    {
        QMutexLocker lock(&m_holdMutex);
        m_holdings.remove(creator);
    }
    QMutexLocker lock(&m_watchMutex);
    m_watched.removeAll(creator);
}
