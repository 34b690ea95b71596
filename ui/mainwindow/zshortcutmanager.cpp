#include "zshortcutmanager.h"

#include <QShortcut>
#include <QWidget>

ZShortCutHandler::ZShortCutHandler(QWidget *scope)
    : QObject(scope)
    , m_scope(scope)
{
}

bool ZShortCutHandler::registerShortCut(const QString &name, const QKeySequence &keys,
                                        const std::function<void()> &callback)
{
    if (!m_scope || keys.isEmpty() || m_shortcuts.contains(name))
        return false;
    for (QShortcut *shortcut : qAsConst(m_shortcuts)) {
        if (shortcut->key() == keys)
            return false;
    }
    auto *shortcut = new QShortcut(keys, m_scope, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [callback]() {
        if (callback)
            callback();
    });
    m_shortcuts.insert(name, shortcut);
    m_order << name;
    return true;
}

QKeySequence ZShortCutHandler::keysOf(const QString &name) const
{
    QShortcut *shortcut = m_shortcuts.value(name);
    return shortcut ? shortcut->key() : QKeySequence();
}

ZShortCutManager::ZShortCutManager()
{
    autoRelease = true;
}

ZShortCutHandler *ZShortCutManager::createHandler(QWidget *scope)
{
    return scope ? new ZShortCutHandler(scope) : nullptr;
}
