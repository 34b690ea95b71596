#include "zcoremediauser.h"

#include "zmediaitembase.h"

ZCoreMediaUser::~ZCoreMediaUser()
{
    ZCoreMediaUser::releaseAllCores();
}

IZorvaneMedia *ZCoreMediaUser::createCore(ZMediaItemBase *media, int previewMode)
{
    if (!media)
        return nullptr;
    IZorvaneMedia *core = static_cast<ZCoreMediaCreator *>(media)->newCoreFor(this, previewMode);
    if (core)
        recordHeld(media, core);
    return core;
}

IZorvaneMedia *ZCoreMediaUser::attachCore(ZMediaItemBase *media, IZorvaneMedia *core, bool flag)
{
    Q_UNUSED(flag)
    if (!media || !core || !static_cast<ZCoreMediaCreator *>(media)->addUser(core, this))
        return nullptr;
    recordHeld(media, core);
    return core;
}

void ZCoreMediaUser::releaseCore(ZMediaItemBase *media, IZorvaneMedia *core)
{
    if (!media || !dropHeld(media, core))
        return;
    static_cast<ZCoreMediaCreator *>(media)->removeUser(core, this);
}

void ZCoreMediaUser::releaseAllCores()
{
    const auto held = m_held;
    m_held.clear();
    for (const auto &entry : held) {
        for (IZorvaneMedia *core : entry.second)
            static_cast<ZCoreMediaCreator *>(entry.first)->removeUser(core, this);
    }
}

void ZCoreMediaUser::onCreatorNotify(IZorvaneMedia *core, int status)
{
    Q_UNUSED(core)
    Q_UNUSED(status)
}

bool ZCoreMediaUser::holdsCore(IZorvaneMedia *core) const
{
    for (const auto &entry : m_held) {
        if (entry.second.contains(core))
            return true;
    }
    return false;
}

void ZCoreMediaUser::recordHeld(ZMediaItemBase *media, IZorvaneMedia *core)
{
    for (auto &entry : m_held) {
        if (entry.first == media) {
            entry.second.append(core);
            return;
        }
    }
    m_held.append(qMakePair(media, QList<IZorvaneMedia *>{core}));
}

bool ZCoreMediaUser::dropHeld(ZMediaItemBase *media, IZorvaneMedia *core)
{
    for (int i = 0; i < m_held.size(); ++i) {
        if (m_held[i].first != media)
            continue;
        if (!m_held[i].second.removeOne(core))
            return false;
        if (m_held[i].second.isEmpty())
            m_held.removeAt(i);
        return true;
    }
    return false;
}

void ZCoreMediaUser::forgetMedia(ZMediaItemBase *media)
{
    for (int i = m_held.size() - 1; i >= 0; --i) {
        if (m_held[i].first == media)
            m_held.removeAt(i);
    }
}
