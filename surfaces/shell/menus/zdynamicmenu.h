#pragma once

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <functional>
#include <map>
#include <memory>

#include "base/core/zglobal.h"

// Rule of a menu id: enabled, visible or checked.
using ZMenuRule = std::function<bool(int)>;
// What a click on an id does when no handler is registered for it.
using ZMenuTrigger = std::function<void(int)>;

// One entry of a dynamic menu.
struct ZV_EXPORT st_ZDynamicMenuItem
{
    int id = -1;
    // 0: a submenu; otherwise a clickable action.
    int isAction = 0;
    QString text;
    QString shortcut;
    ZMenuRule enabledFn;
    ZMenuRule visibleFn;
    ZMenuRule checkedFn;
    ZMenuTrigger triggerFn;
    // Owned by the Qt menu.
    QPointer<QAction> action;
    QIcon icon;
    bool checkable = false;
    // The entry's own trigger (a declared row's): run first on a click.
    std::function<void()> rowTrigger;
};

// Gives the menus 18-pixel icons.
class ZV_EXPORT ZDynamicMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ZDynamicMenuStyle();
    // The small-icon size for PM_SmallIconSize, the proxied style's answer otherwise.
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

    int smallIconSize = 18;
};

// A menu whose entries are keyed by menu id and refreshed from four rules each time it is shown.
// A click runs the trigger declared for the id (ZMenuCommands), else the menu's trigger, else sends message
// 1005 with the id synchronously. Main thread only.
class ZV_EXPORT ZDynamicMenu : public QMenu
{
    Q_OBJECT

public:
    ZDynamicMenu(const QString &title, int id, const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                 const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn, QWidget *parent = nullptr);
    ~ZDynamicMenu() override;

    // Adds one entry under parentId (submenus always go to the top level). False only for an id
    // already in the menu; an entry refused by visibleFn or without a suitable parent is left out
    // and the answer is true.
    bool addItem(int parentId, int id, int isAction, const QString &text, const QString &shortcut = QString(),
                 const QString &iconPath = QString(), bool checkable = false);

    // Refreshes every entry from the rules and runs the menu modally at the global point; returns
    // at once when the menu holds no entry.
    void showAt(const QPoint &point);
    // The first step of showAt: every entry's visible, enabled and checked state from the rules.
    void refresh();

    int menuId() const { return m_id; }
    // The entry of the id, or null.
    std::shared_ptr<st_ZDynamicMenuItem> item(int id) const;
    // The ids of the entries, ascending, the menu's own root id included.
    QList<int> ids() const;

    // Whether a declared entry runs the id.
    static bool hasCommand(int id);
    // Runs the id's declared trigger, or sends message 1005 with the id synchronously when it has none.
    static void execCommand(int id);

    static const char *const kTickIcon;
    static const char *const kEmptyIcon;

public slots:
    // Runs the command of the clicked entry.
    void onMenuActionTriggered(QAction *action);

private:
    int m_id;
    ZMenuRule m_enabledFn;
    ZMenuRule m_visibleFn;
    ZMenuRule m_checkedFn;
    ZMenuTrigger m_triggerFn;
    ZDynamicMenuStyle *m_style;
    std::map<int, std::shared_ptr<st_ZDynamicMenuItem>> m_items;
};
