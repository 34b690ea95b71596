#include "surfaces/shell/menus/zmenumanager.h"

#include <QApplication>
#include <QEvent>

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "actions/commands/cmdcontroladd.h"
#include "actions/commands/cmdlayeradd.h"
#include "base/core/zmenucommands.h"
#include "surfaces/shell/menus/zmenurows.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "base/core/zinstalledhook.h"
#include "model/show/iprogramtimeline.h"

namespace zmenumanager {

const char *const kMenuFolder = ":/menu/Resources/menu/";

QString iconPathOf(const char *icon)
{
    if (!icon || !*icon)
        return QString();
    const QString name = QString::fromUtf8(icon);
    return name.startsWith(QLatin1Char(':')) ? name : QString::fromLatin1(kMenuFolder) + name;
}

} // namespace zmenumanager

bool addMenuEntry(ZDynamicMenu *menu, const ZMenuEntry &row, bool gate)
{
    if (row.id == 0) {
        menu->addSeparator();
        return true;
    }
    if (row.visible && !row.visible())
        return true;
    const QString text = row.textOf ? row.textOf() : QCoreApplication::translate("ZMenuManager", row.text ? row.text : "");
    const int parent = row.parent < 0 ? menu->menuId() : row.parent;
    if (!menu->addItem(parent, row.id, row.submenu ? 0 : 1, text, QString::fromLatin1(row.key ? row.key : ""),
                       zmenumanager::iconPathOf(row.picture), row.checkable))
        return false;
    const std::shared_ptr<st_ZDynamicMenuItem> item = menu->item(row.id);
    if (!item)
        return true;
    const ZMenuEntry::Rule enabled = row.enabled;
    // A backup host offers only the entries marked for it
    const bool offered = !gate || row.backupHost
                         || ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) != 4;
    item->enabledFn = [offered, enabled](int) { return offered && (!enabled || enabled()); };
    item->rowTrigger = row.trigger;
    if (row.visible) {
        const ZMenuEntry::Rule visible = row.visible;
        item->visibleFn = [visible](int) { return visible(); };
    }
    if (row.checkable) {
        const ZMenuEntry::Rule checked = row.checked;
        item->checkedFn = [checked](int) { return checked && checked(); };
    }
    return true;
}

namespace zmenumanager {

using TimeLineMenuHooks = ZInstalledHook<ZTimeLineMenuHooks>;

template <int N>
constexpr int rowCount(const ZMenuRow (&)[N])
{
    return N;
}

// Clicking "游标跟随": the negated setting goes to the store and to the time pointers of the
// active window.
void toggleTimeLineFollow()
{
    ZConfiger *config = ZConfiger::instance();
    const bool follow = !config->getConfigBool(QStringLiteral("TimeLineFollow"));
    config->setConfigValue(QStringLiteral("TimeLineFollow"), follow);
    const ZTimeLineMenuHooks &hooks = TimeLineMenuHooks::get();
    if (QWidget *window = QApplication::activeWindow()) {
        if (hooks.setPointersFollow)
            hooks.setPointersFollow(window, follow);
    }
}

void buildTimeLineMenu(ZDynamicMenu *menu)
{
    const bool follow = ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow"));
    QAction *followAction = menu->addAction(
        QIcon(QString::fromLatin1(follow ? ZDynamicMenu::kTickIcon : ZDynamicMenu::kEmptyIcon)),
        QCoreApplication::translate("ZMenuManager", "游标跟随"), toggleTimeLineFollow);
    followAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    followAction->setShortcutVisibleInContextMenu(true);
    menu->addSeparator();
    // The time effects of the selected file item
    if (const auto fillTimeEffects = TimeLineMenuHooks::get().fillTimeEffects)
        fillTimeEffects(menu);
    menu->addSeparator();

    ZProgramItem *program = ZProgramManager::instance() ? ZProgramManager::instance()->currentProgram() : nullptr;
    QPointer<ZProgramItem> guard(program);
    const QIcon empty(QString::fromLatin1(ZDynamicMenu::kEmptyIcon));
    QAction *add = menu->addAction(empty, QCoreApplication::translate("ZMenuManager", "新建图层"), [guard] {
        if (guard)
            ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::Layer::Add(guard.data(), -1)));
    });
    add->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    add->setShortcutVisibleInContextMenu(true);
    add->setEnabled(program != nullptr);
    QAction *insert = menu->addAction(empty, QCoreApplication::translate("ZMenuManager", "插入图层"), [guard] {
        if (guard) {
            const int index = guard->indexOf(guard->getCurrentLayer());
            ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::Layer::Add(guard.data(), index)));
        }
    });
    insert->setEnabled(program != nullptr);

    QMenu *instructions = menu->addMenu(empty, QCoreApplication::translate("ZMenuManager", "插入指令"));
    instructions->setEnabled(program && program->getCurrentLayer());
    const struct
    {
        const char *text;
        const char *key;
        int type;
    } kinds[] = {{"播放", "Ctrl+P", 3}, {"暂停", "Ctrl+Shift+P", 1}, {"停止", "", 2}, {"跳转", "", 0}};
    for (const auto &kind : kinds) {
        const int type = kind.type;
        QAction *action = instructions->addAction(QCoreApplication::translate("ZMenuManager", kind.text), [guard, type] {
            if (!guard || !guard->getCurrentLayer())
                return;
            ZTimeLine *line = guard->timeLine();
            const int time = programPointTime(line);
            ZCMD::ZCommandManager::instance()->execute(
                ZCMD::ZCommandPtr(new CmdImpl::Control::Add(guard->getCurrentLayer(), type, time)));
            setProgramPointTime(line, time);
        });
        if (*kind.key) {
            action->setShortcut(QKeySequence(QString::fromLatin1(kind.key)));
            // Ctrl+Shift+P is the time-line window's: shown here, owned there
            if (type == 1)
                action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
    }
}

} // namespace zmenumanager

void ZMenuManager::installTimeLineMenuHooks(const ZTimeLineMenuHooks &hooks)
{
    zmenumanager::TimeLineMenuHooks::install(hooks);
}

ZMenuManager::ZMenuManager()
{
    autoRelease = true;
}

bool ZMenuManager::event(QEvent *event)
{
    if (event->type() > 1000) {
        event->ignore();
        return true;
    }
    return QObject::event(event);
}

ZDynamicMenu *ZMenuManager::buildContextMenu(const QString &title, int rootId, const std::vector<ZMenuEntry> &rows)
{
    auto *menu = new ZDynamicMenu(title, rootId, ZMenuRule(), ZMenuRule(), ZMenuRule(), ZMenuTrigger());
    for (const ZMenuEntry &row : rows)
        addMenuEntry(menu, row);
    return menu;
}

ZDynamicMenu *ZMenuManager::createMenu(int kind)
{
    using namespace zmenumanager;
    static const int kMenuIds[] = {ZMenuId::FileMenu,     -1,
                                   ZMenuId::StageMenu,    ZMenuId::MultiHostMenu,
                                   ZMenuId::MediaMenu,    ZMenuId::WindowMenu,
                                   ZMenuId::TimeLineMenu, ZMenuId::ProgramMenu,
                                   ZMenuId::SettingMenu,  ZMenuId::HelpMenu};
    if (kind < 0 || kind > 9 || kind == 1)
        return nullptr;
    auto *menu = new ZDynamicMenu(QStringLiteral("AppMenu"), kMenuIds[kind], ZMenuRule(), ZMenuRule(), ZMenuRule(),
                                  ZMenuTrigger());
    if (kind == 6) {
        buildTimeLineMenu(menu);
        return menu;
    }
    for (const ZMenuEntry &row : ZMenuCommands::rowsOf(kMenuIds[kind]))
        addMenuEntry(menu, row, true);
    // The free layout's save, restore and manage entries follow the window menu's last separator
    if (kind == 5) {
        if (ZFreeLayoutWidget *layout = ZFreeLayoutWidget::instance())
            layout->setupMenu(menu);
    }
    return menu;
}
