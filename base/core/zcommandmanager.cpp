#include "base/core/zcommandmanager.h"
#include "base/core/zprojectopen.h"

#include "base/core/zcommandfactory.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/ihostlink.h"

namespace ZCMD {

ZCommandManager *ZCommandManager::instance()
{
    static ZCommandManager manager;
    return &manager;
}

void ZCommandManager::execute(const ZCommandPtr &command)
{
    if (!command || !command->isPackValid() || !command->canExecute())
        return;
    if (command->isFromOutside()) {
        IHostLink *network = hostLink();
        if (network->role() == 1) {
            runCommand(command, true);
        } else if (network->acceptsOutsideCommands()) {
            forwardCommand(command);
            runCommand(command, true);
        } else {
            return;
        }
    } else {
        if (m_executing.isEmpty())
            forwardCommand(command);
        runCommand(command, true);
    }
    if (m_recording && command->testAttribute(Undoable)) {
        QList<ZCommandPtr> &list = commands();
        while (list.size() > m_cursor)
            list.removeLast();
        list.append(command);
        if (list.size() > m_limit)
            list.removeFirst();
        m_cursor = list.size();
    }
}

void ZCommandManager::runCommand(const ZCommandPtr &command, bool redo)
{
    m_executing.append(command);
    if (redo)
        command->redo();
    else
        command->undo();
    m_executing.removeLast();
    if (m_executing.isEmpty() && !m_held.isEmpty() && !m_releasePosted) {
        m_releasePosted = true;
        postToMainThread([this]() { releaseHeld(); });
    }
}

void ZCommandManager::runPosted(const std::function<void()> &call)
{
    if (isExecuting() || !m_held.isEmpty()) {
        m_held.append(call);
        return;
    }
    call();
}

void ZCommandManager::releaseHeld()
{
    m_releasePosted = false;
    while (!m_held.isEmpty() && !isExecuting())
        m_held.takeFirst()();
}

void ZCommandManager::forwardCommand(const ZCommandPtr &command)
{
    IHostLink *network = hostLink();
    if (!network->isValid())
        return;
    // A received command goes on to this host's relations, never back to its sender
    network->sendRelatedCommand(command->syncFlags(), command->type(), command->packRef(),
                             m_direct ? QString() : m_receivedFrom);
}

void ZCommandManager::redo()
{
    if (m_cursor >= commands().size())
        return;
    runCommand(commands().at(m_cursor), true);
    ++m_cursor;
}

void ZCommandManager::undo()
{
    if (m_cursor <= 0)
        return;
    runCommand(commands().at(m_cursor - 1), false);
    --m_cursor;
}

ZCommandPtr ZCommandManager::currentCommand() const
{
    return m_executing.isEmpty() ? ZCommandPtr() : m_executing.first();
}

void ZCommandManager::executeReceived(const ZCommandPtr &command, const ZCommandOrigin &origin)
{
    const bool direct = m_direct;
    const QString from = m_receivedFrom;
    m_direct = false;
    m_receivedFrom = origin.connection;
    execute(command);
    m_direct = direct;
    m_receivedFrom = from;
}

bool ZCommandManager::acceptsFrom(int attributes, const ZCommandOrigin &origin, int ownRole)
{
    if (!origin.authenticated || origin.connection.isEmpty())
        return false;
    if (origin.senderRole == 1)
        return (attributes & FromController) != 0;
    switch (ownRole) {
    case 4:
        return (attributes & ToBackup) != 0;
    case 8:
        return (attributes & ToSlave) != 0;
    case 16:
        return (attributes & ToDisplay) != 0;
    default:
        return false;
    }
}

QVariant executeCommand(ZCommandPtr command)
{
    if (!command)
        return QVariant();
    ZCommandManager::instance()->execute(command);
    return command->getResult();
}

QList<ZCommandPtr> &pendingCommands()
{
    static QList<ZCommandPtr> queue;
    return queue;
}

void postToMainThread(const std::function<void()> &function)
{
    InvokerHelper::instance()->queuedExecute(function);
}

void postCommand(const ZCommandPtr &command)
{
    if (!command)
        return;
    QList<ZCommandPtr> &queue = pendingCommands();
    if (!queue.isEmpty()) {
        const ZCommandPtr &last = queue.last();
        if (last->type() == command->type() && last->merge(command))
            return;
    }
    queue.append(command);
    postToMainThread([command]() {
        ZCommandManager::instance()->runPosted([command]() {
            pendingCommands().removeOne(command);
            executeCommand(command);
        });
    });
}

void executeOutsideCommand(const ZCommandPtr &command)
{
    if (!command)
        return;
    command->setFromOutside(true);
    ZCommandManager::instance()->execute(command);
}

static std::function<bool()> &projectOpenQuery()
{
    static std::function<bool()> query;
    return query;
}

void setProjectOpenQuery(const std::function<bool()> &query)
{
    projectOpenQuery() = query;
}

bool isProjectOpen()
{
    const std::function<bool()> &isOpen = projectOpenQuery();
    return isOpen && isOpen();
}

void postCommandFromPack(int type, const ZDataPack &pack, const ZCommandOrigin &origin)
{
    const std::function<bool()> &isOpen = projectOpenQuery();
    const bool open = isOpen && isOpen();
    if (!open && type != 5 && type != 6)
        return;
    const ZCommandPtr command = createCommand(type, pack);
    if (!command)
        return;
    if (!ZCommandManager::acceptsFrom(command->commandAttributes(), origin, hostLink()->role()))
        return;
    postToMainThread([command, origin]() {
        ZCommandManager *manager = ZCommandManager::instance();
        manager->runPosted([manager, command, origin]() { manager->executeReceived(command, origin); });
    });
}

} // namespace ZCMD
