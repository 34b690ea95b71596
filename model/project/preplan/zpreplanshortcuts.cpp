#include "model/project/preplan/zpreplanshortcuts.h"

#include <QMap>

#include "base/core/ishortcutkeys.h"

namespace zpreplanshortcuts {
struct Entry
{
    QKeySequence key;
    std::function<void()> action;
    bool autoRepeat = true;
};

QMap<QString, Entry> &entries()
{
    static QMap<QString, Entry> map;
    return map;
}
} // namespace zpreplanshortcuts

bool registerPrePlanShortcut(const QString &name, const QKeySequence &key, const std::function<void()> &action,
                             bool autoRepeat)
{
    auto &map = zpreplanshortcuts::entries();
    if (map.contains(name))
        return false;
    map.insert(name, zpreplanshortcuts::Entry{key, action, autoRepeat});
    // The key press reaches it through the application's keys once the main window set their scope
    shortcutKeys()->registerShortcut(name, key, [name] { activatePrePlanShortcut(name); }, autoRepeat);
    return true;
}

void unregisterPrePlanShortcut(const QString &name)
{
    if (zpreplanshortcuts::entries().remove(name) == 0)
        return;
    shortcutKeys()->unregisterShortcut(name);
}

bool isPrePlanKeyInUse(const QKeySequence &key)
{
    const QString wanted = key.toString(QKeySequence::PortableText);
    if (wanted.isEmpty())
        return false;
    for (const zpreplanshortcuts::Entry &entry : zpreplanshortcuts::entries()) {
        if (entry.key.toString(QKeySequence::PortableText) == wanted)
            return true;
    }
    // Menu and window keys of the application count as taken too
    return shortcutKeys()->isKeyTaken(key);
}

bool activatePrePlanShortcut(const QString &name)
{
    const auto &map = zpreplanshortcuts::entries();
    const auto found = map.constFind(name);
    if (found == map.cend())
        return false;
    // A copy: the action may unregister its own name.
    const std::function<void()> action = found->action;
    if (action)
        action();
    return true;
}

QKeySequence prePlanShortcutKey(const QString &name)
{
    return zpreplanshortcuts::entries().value(name).key;
}

QString prePlanShortcutHolder(const QKeySequence &key)
{
    const QString wanted = key.toString(QKeySequence::PortableText);
    const auto &map = zpreplanshortcuts::entries();
    for (auto it = map.cbegin(); !wanted.isEmpty() && it != map.cend(); ++it) {
        if (it->key.toString(QKeySequence::PortableText) == wanted)
            return it.key();
    }
    return QString();
}
