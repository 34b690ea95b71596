#include "base/core/zmenucommands.h"

#include <QHash>
#include <QPointer>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace ZMenuCommands {
namespace {
// Main thread only, filled by registerCommand and never emptied.
QHash<int, std::function<void()>> &commandTable()
{
    static QHash<int, std::function<void()>> table;
    return table;
}
} // namespace

bool registerCommand(int id, const std::function<void()> &handler)
{
    QHash<int, std::function<void()>> &table = commandTable();
    if (!handler || table.contains(id))
        return false;
    table.insert(id, handler);
    return true;
}

bool registerCommand(int id, QObject *owner, const std::function<void()> &handler)
{
    if (!owner || !handler)
        return false;
    QPointer<QObject> guard(owner);
    return registerCommand(id, [guard, handler] {
        if (guard)
            handler();
    });
}

bool hasCommand(int id)
{
    return commandTable().contains(id);
}

std::function<void()> handlerOf(int id)
{
    return commandTable().value(id);
}

void execCommand(int id)
{
    const std::function<void()> handler = handlerOf(id);
    if (handler)
        handler();
    else
        zmsg::post<ZMsg::MenuCommand>(nullptr, id, false);
}
} // namespace ZMenuCommands
