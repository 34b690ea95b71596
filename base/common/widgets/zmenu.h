#pragma once

#include <QMap>
#include <QMenu>
#include <QStringList>

#include "base/core/zglobal.h"

// A context menu written as item strings: "复制#Ctrl+C-separator-删除#Del". Items are known by
// their text; clicks and toggles are reported by text.
class ZV_EXPORT ZMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ZMenu(QWidget *parent = nullptr);
    ZMenu(const QString &items, QWidget *parent);
    ZMenu(const QStringList &items, QWidget *parent);
    ZMenu(const QStringList &items, const QMap<QString, QMenu *> &subMenus, QWidget *parent);

    // One item: "separator" (or "seperator"), "text#shortcut" or "text".
    void addItem(const QString &item);
    void addItems(const QStringList &items);
    void addSubMenu(const QString &title, QMenu *menu);

    // Names joined by "-" like a menu string; unknown names are ignored.
    void setItemsEnabled(const QString &names, bool enabled);
    void setItemsEnabled(const QStringList &names, bool enabled);

    // The action or sub-menu entered under a text, or null.
    QObject *item(const QString &text) const;
    QAction *action(const QString &text) const;

signals:
    void clicked(QString text);
    void toggled(QString text, bool checked);

private:
    QMap<QString, QObject *> m_items;
};
