#include "zcoremediacreator.h"

#include "zcoremediauser.h"
#include "zmediaitembase.h"

ZCoreMediaCreator::~ZCoreMediaCreator() = default;

void ZCoreMediaCreator::dropAllCores(ZMediaItemBase *self)
{
    const QList<Entry> entries = m_entries;
    m_entries.clear();
    for (const Entry &entry : entries) {
        for (ZCoreMediaUser *user : entry.users)
            user->forgetMedia(self);
        destroyCore(entry.core);
    }
}

QList<ZCoreMediaUser *> ZCoreMediaCreator::usersOfCore(IZorvaneMedia *core) const
{
    const int index = indexOf(core);
    return index < 0 ? QList<ZCoreMediaUser *>() : m_entries.at(index).users;
}

void ZCoreMediaCreator::allCoreUsers(QList<ZCoreMediaUser *> &users) const
{
    for (const Entry &entry : m_entries) {
        for (ZCoreMediaUser *user : entry.users) {
            if (!users.contains(user))
                users.append(user);
        }
    }
}

ZCoreMediaUser *ZCoreMediaCreator::findUser(IZorvaneMedia *core, const std::function<bool(ZCoreMediaUser *)> &accept) const
{
    for (const Entry &entry : m_entries) {
        if (core && entry.core != core)
            continue;
        for (ZCoreMediaUser *user : entry.users) {
            if (!accept || accept(user))
                return user;
        }
    }
    return nullptr;
}

int ZCoreMediaCreator::openCore(IZorvaneMedia *core)
{
    return indexOf(core) < 0 ? -1 : 0;
}

void ZCoreMediaCreator::setInitState(int state)
{
    m_initState = state;
    initStateChanged(state);
}

QList<IZorvaneMedia *> ZCoreMediaCreator::cores() const
{
    QList<IZorvaneMedia *> list;
    for (const Entry &entry : m_entries)
        list.append(entry.core);
    return list;
}

void ZCoreMediaCreator::notifyCoreStatus(IZorvaneMedia *core, int status)
{
    const QList<ZCoreMediaUser *> users = usersOfCore(core);
    for (ZCoreMediaUser *user : users) {
        // A holder may leave while an earlier one handles the report.
        if (usersOfCore(core).contains(user))
            user->onCreatorNotify(core, status);
    }
}

IZorvaneMedia *ZCoreMediaCreator::makeCore(int previewMode)
{
    (void)previewMode;
    return nullptr;
}

void ZCoreMediaCreator::destroyCore(IZorvaneMedia *core)
{
    (void)core;
}

IZorvaneMedia *ZCoreMediaCreator::newCoreFor(ZCoreMediaUser *user, int previewMode)
{
    IZorvaneMedia *core = sharedCore();
    if (!core) {
        core = makeCore(previewMode);
        if (!core)
            return nullptr;
    }
    const int index = indexOf(core);
    if (index < 0)
        m_entries.append(Entry{core, {user}});
    else if (!m_entries[index].users.contains(user))
        m_entries[index].users.append(user);
    return core;
}

bool ZCoreMediaCreator::addUser(IZorvaneMedia *core, ZCoreMediaUser *user)
{
    const int index = indexOf(core);
    if (index < 0)
        return false;
    if (!m_entries[index].users.contains(user))
        m_entries[index].users.append(user);
    return true;
}

void ZCoreMediaCreator::removeUser(IZorvaneMedia *core, ZCoreMediaUser *user)
{
    const int index = indexOf(core);
    if (index < 0)
        return;
    m_entries[index].users.removeOne(user);
    if (!m_entries[index].users.isEmpty() || core == sharedCore())
        return;
    m_entries.removeAt(index);
    destroyCore(core);
}

int ZCoreMediaCreator::indexOf(IZorvaneMedia *core) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).core == core)
            return i;
    }
    return -1;
}
