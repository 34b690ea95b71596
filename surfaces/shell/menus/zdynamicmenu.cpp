#include "surfaces/shell/menus/zdynamicmenu.h"

#include <QHash>

#include "base/core/zmenucommands.h"
#include "base/core/zorvanecategory.h"
#include "base/core/zmessages.h"

const char *const ZDynamicMenu::kTickIcon = ":/menu/Resources/menu/icon_gouxuan.png";
const char *const ZDynamicMenu::kEmptyIcon = ":/menu/Resources/menu/icon_null.png";

namespace zdynamicmenu {

// The icons of the menu pictures, each read once per process (main thread).
QIcon iconOf(const QString &path)
{
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(path);
    if (found != icons.constEnd())
        return *found;
    return *icons.insert(path, QIcon(path));
}

} // namespace zdynamicmenu

ZDynamicMenuStyle::ZDynamicMenuStyle() = default;

int ZDynamicMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return smallIconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

ZDynamicMenu::ZDynamicMenu(const QString &title, int id, const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                           const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn, QWidget *parent)
    : QMenu(title, parent)
    , m_id(id)
    , m_enabledFn(enabledFn)
    , m_visibleFn(visibleFn)
    , m_checkedFn(checkedFn)
    , m_triggerFn(triggerFn)
    , m_style(new ZDynamicMenuStyle)
{
    m_style->smallIconSize = 18;
    setStyle(m_style);
    auto root = std::make_shared<st_ZDynamicMenuItem>();
    root->id = id;
    root->text = title;
    root->action = menuAction();
    m_items.emplace(id, root);
    connect(this, &QMenu::triggered, this, &ZDynamicMenu::onMenuActionTriggered);
}

ZDynamicMenu::~ZDynamicMenu()
{
    // The submenus use the style too: they go first
    for (QMenu *submenu : findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        delete submenu;
    // The widget's own end still paints and takes focus events with its style: it goes back to
    // the application's before this one is deleted (a menu that kept the focus crashed there)
    setStyle(nullptr);
    delete m_style;
}

bool ZDynamicMenu::addItem(int parentId, int id, int isAction, const QString &text, const QString &shortcut,
                           const QString &iconPath, bool checkable)
{
    if (m_visibleFn && !m_visibleFn(id))
        return true;
    if (m_items.count(id)) {
        qCDebug(zorvaneCategory) << QStringLiteral("菜单项添加失败:ID重复") << id;
        return false;
    }
    auto entry = std::make_shared<st_ZDynamicMenuItem>();
    entry->id = id;
    entry->isAction = isAction;
    entry->text = text;
    entry->shortcut = shortcut;
    entry->enabledFn = m_enabledFn;
    entry->visibleFn = m_visibleFn;
    entry->checkedFn = m_checkedFn;
    entry->triggerFn = m_triggerFn;
    entry->checkable = checkable;
    entry->icon = zdynamicmenu::iconOf(!iconPath.isEmpty() ? iconPath
                                                           : QString::fromLatin1(checkable ? kTickIcon : kEmptyIcon));

    if (isAction == 0) {
        QMenu *submenu = addMenu(entry->icon, text);
        submenu->setStyle(m_style);
        entry->action = submenu->menuAction();
    } else {
        auto parent = m_items.find(parentId);
        if (parent == m_items.end() || parent->second->isAction != 0 || !parent->second->action)
            return true;
        QMenu *target = parent->second->id == m_id ? this : parent->second->action->menu();
        if (!target)
            return true;
        QAction *action = target->addAction(entry->icon, text);
        if (!shortcut.isEmpty()) {
            action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::NativeText));
            action->setShortcutVisibleInContextMenu(true);
        }
        action->setData(id);
        entry->action = action;
    }
    m_items.emplace(id, entry);
    return true;
}

void ZDynamicMenu::refresh()
{
    for (auto &pair : m_items) {
        st_ZDynamicMenuItem &entry = *pair.second;
        if (!entry.action)
            continue;
        bool visible = true;
        if (entry.visibleFn) {
            visible = entry.visibleFn(entry.id);
            entry.action->setVisible(visible);
        }
        if (!visible)
            continue;
        if (entry.enabledFn)
            entry.action->setEnabled(entry.enabledFn(entry.id));
        if (entry.checkable && entry.checkedFn && !entry.checkedFn(entry.id))
            entry.action->setIcon(zdynamicmenu::iconOf(QString::fromLatin1(kEmptyIcon)));
    }
}

void ZDynamicMenu::showAt(const QPoint &point)
{
    if (m_items.size() < 2)
        return;
    refresh();
    exec(point);
}

std::shared_ptr<st_ZDynamicMenuItem> ZDynamicMenu::item(int id) const
{
    auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second;
}

QList<int> ZDynamicMenu::ids() const
{
    QList<int> result;
    for (const auto &pair : m_items)
        result << pair.first;
    return result;
}

void ZDynamicMenu::onMenuActionTriggered(QAction *action)
{
    for (const auto &pair : m_items) {
        if (pair.second->action != action)
            continue;
        const int id = pair.first;
        if (pair.second->rowTrigger) {
            pair.second->rowTrigger();
            return;
        }
        const std::function<void()> handler = ZMenuCommands::handlerOf(id);
        if (handler)
            handler();
        else if (m_triggerFn)
            m_triggerFn(id);
        else
            zmsg::post<ZMsg::MenuCommand>(nullptr, id, false);
        return;
    }
}

bool ZDynamicMenu::hasCommand(int id)
{
    return ZMenuCommands::hasCommand(id);
}

void ZDynamicMenu::execCommand(int id)
{
    ZMenuCommands::execCommand(id);
}
