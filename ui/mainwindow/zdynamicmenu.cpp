#include "zdynamicmenu.h"

#include <QHash>
#include <QMutex>

#include "zmsgengine.h"

namespace zdynamicmenu {

struct CommandMap
{
    QMutex lock;
    QHash<int, std::function<void()>> handlers;
};

CommandMap &commandMap()
{
    static CommandMap map;
    return map;
}

} // namespace zdynamicmenu

ZDynamicMenu::ZDynamicMenu(QWidget *parent) : QMenu(parent) {}

QAction *ZDynamicMenu::addCommand(int id, const QString &text)
{
    QAction *action = addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [id] { execCommand(id); });
    return action;
}

bool ZDynamicMenu::registerCommand(int id, const std::function<void()> &handler)
{
    if (!handler)
        return false;
    zdynamicmenu::CommandMap &map = zdynamicmenu::commandMap();
    QMutexLocker locker(&map.lock);
    if (map.handlers.contains(id))
        return false;
    map.handlers.insert(id, handler);
    return true;
}

bool ZDynamicMenu::hasCommand(int id)
{
    zdynamicmenu::CommandMap &map = zdynamicmenu::commandMap();
    QMutexLocker locker(&map.lock);
    return map.handlers.contains(id);
}

void ZDynamicMenu::execCommand(int id)
{
    std::function<void()> handler;
    {
        zdynamicmenu::CommandMap &map = zdynamicmenu::commandMap();
        QMutexLocker locker(&map.lock);
        handler = map.handlers.value(id);
    }
    if (handler)
        handler();
    else
        ZMsgEngine::instance()->postMessage(1005, id);
}
