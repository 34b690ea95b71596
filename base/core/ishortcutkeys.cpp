#include "base/core/ishortcutkeys.h"

#include <memory>

#include "base/core/zinstalledhook.h"

IShortcutKeys::~IShortcutKeys() = default;

bool IShortcutKeys::registerShortcut(const QString &, const QKeySequence &, const std::function<void()> &, bool)
{
    return false;
}

bool IShortcutKeys::unregisterShortcut(const QString &)
{
    return false;
}

bool IShortcutKeys::isKeyTaken(const QKeySequence &)
{
    return false;
}

bool IShortcutKeys::addScopeShortcuts(QWidget *, const QList<ZScopeShortcut> &)
{
    return false;
}

namespace {
using ShortcutKeysHook = ZInstalledHook<std::unique_ptr<IShortcutKeys>>;
} // namespace

IShortcutKeys *shortcutKeys()
{
    return ShortcutKeysHook::object();
}

void installShortcutKeys(IShortcutKeys *keys)
{
    ShortcutKeysHook::install(std::unique_ptr<IShortcutKeys>(keys));
}
