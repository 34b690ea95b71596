#include "base/common/widgets/zmenu.h"

#include <QAction>
#include <QKeySequence>

ZMenu::ZMenu(QWidget *parent)
    : QMenu(parent)
{
}

ZMenu::ZMenu(const QString &items, QWidget *parent)
    : QMenu(parent)
{
    addItems(items.split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive));
}

ZMenu::ZMenu(const QStringList &items, QWidget *parent)
    : QMenu(parent)
{
    addItems(items);
}

ZMenu::ZMenu(const QStringList &items, const QMap<QString, QMenu *> &subMenus, QWidget *parent)
    : QMenu(parent)
{
    for (const QString &item : items) {
        const auto sub = subMenus.constFind(item);
        if (sub != subMenus.constEnd())
            addSubMenu(item, sub.value());
        else
            addItem(item);
    }
}

void ZMenu::addItem(const QString &item)
{
    if (item == QLatin1String("separator") || item == QLatin1String("seperator")) {
        addSeparator();
        return;
    }

    QString text = item;
    QString shortcut;
    const int hash = item.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        text = item.left(hash);
        shortcut = item.mid(hash + 1);
    }

    auto *act = new QAction(text, this);
    if (!shortcut.isEmpty()) {
        act->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::NativeText));
        act->setShortcutVisibleInContextMenu(true);
    }
    m_items.insert(text, act);
    connect(act, &QAction::triggered, this, [this, text]() { emit clicked(text); });
    connect(act, &QAction::toggled, this, [this, text](bool checked) { emit toggled(text, checked); });
    addAction(act);
}

void ZMenu::addItems(const QStringList &items)
{
    for (const QString &item : items)
        addItem(item);
}

void ZMenu::addSubMenu(const QString &title, QMenu *menu)
{
    if (!menu)
        return;
    menu->setTitle(title);
    addMenu(menu);
    m_items.insert(title, menu);
}

void ZMenu::setItemsEnabled(const QString &names, bool enabled)
{
    setItemsEnabled(names.split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive), enabled);
}

void ZMenu::setItemsEnabled(const QStringList &names, bool enabled)
{
    for (const QString &name : names) {
        QObject *entry = m_items.value(name);
        if (!entry)
            continue;
        if (entry->inherits("QMenu"))
            static_cast<QMenu *>(entry)->setEnabled(enabled);
        else if (auto *act = qobject_cast<QAction *>(entry))
            act->setEnabled(enabled);
    }
}

QObject *ZMenu::item(const QString &text) const
{
    return m_items.value(text);
}

QAction *ZMenu::action(const QString &text) const
{
    return qobject_cast<QAction *>(m_items.value(text));
}
