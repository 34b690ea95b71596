#include <algorithm>

#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"

ZDynamicMenu *ZProgramListItemWidget::createMenu(bool head)
{
    const ZMenuRule enabled = [this](int id) { return menuEnabled(id); };
    const ZMenuRule checked = [this](int id) { return menuChecked(id); };
    if (head)
        return ZMenuManager::instance()->buildMediaItemMenu(
            enabled, [this](int id) { return headMenuVisibled(id); }, [this](int id) { headMenuExec(id); }, checked);
    return ZMenuManager::instance()->buildMediaItemMenu(
        enabled, [this](int id) { return listMenuVisibled(id); }, [this](int id) { listMenuExec(id); }, checked);
}

bool ZProgramListItemWidget::showHeadMenu(const QPoint &globalPos)
{
    ZDynamicMenu *menu = createMenu(true);
    // The root id alone: no entry, no menu
    const bool any = menu && menu->ids().size() > 1;
    if (any)
        menu->showAt(globalPos);
    delete menu;
    return any;
}

bool ZProgramListItemWidget::showListMenu(const QPoint &globalPos)
{
    ZDynamicMenu *menu = createMenu(false);
    const bool any = menu && menu->ids().size() > 1;
    if (any)
        menu->showAt(globalPos);
    delete menu;
    return any;
}

bool ZProgramListItemWidget::headMenuVisibled(int id) const
{
    ZMediaGroup *folder = group();
    const bool kv = zprogramlib::isKVFolder(folder);
    switch (id) {
    case 1387:
        return folder && !kv && folder->parentNode() && folder->parentNode()->childCount() > 2;
    case 1405:
    case 1428:
    case 1429:
    case 1430:
        return folder && !kv;
    default:
        return false;
    }
}

bool ZProgramListItemWidget::listMenuVisibled(int id) const
{
    const QList<ZProgreamListDispItem *> selected = selectedEntries();
    switch (id) {
    case 1387:
        return std::any_of(selected.cbegin(), selected.cend(), &ZProgramListItemWidget::isProgramEntry);
    case 1405:
    case 1426:
    case 1431:
    case 1432:
    case 1433:
    case 1434:
        return selected.size() == 1;
    case 1414:
    case 1415:
    case 1416:
        return zprogramlib::isKVFolder(group());
    case 1428:
    case 1429:
    case 1430:
        return true;
    default:
        return false;
    }
}

bool ZProgramListItemWidget::menuEnabled(int id) const
{
    if (id != 1430)
        return true;
    ZContainerListViewWidget *view = page();
    if (!view)
        return false;
    const bool kind = zprogramlib::isKVFolder(group());
    const QMap<int, QStringList> clipboard = view->clipboard();
    for (const QStringList &guids : clipboard) {
        for (const QString &guid : guids) {
            ZMediaNode *found = zprogramlib::liveNode(guid);
            if (found && zprogramlib::isKVKind(found) == kind)
                return true;
        }
    }
    return false;
}

bool ZProgramListItemWidget::menuChecked(int id) const
{
    ZProgreamListDispItem *entry = currentEntry();
    ZPrePlanMediaItem *preplan = entry ? entry->program() : nullptr;
    switch (id) {
    case 1414:
    case 1415:
    case 1416:
        return preplan && preplan->kvShortcut() == id - 1414;
    case 1432:
    case 1433:
        return preplan && !m_innerList->selectedItems().isEmpty() && preplan->invokeType() == (id == 1433 ? 1 : 0);
    default:
        return false;
    }
}

bool ZProgramListItemWidget::headMenuExec(int id)
{
    switch (id) {
    case 1387:
    case 1405:
    case 1428:
    case 1429:
    case 1430:
        menuFunc(id);
        break;
    default:
        break;
    }
    return false;
}

bool ZProgramListItemWidget::listMenuExec(int id)
{
    const QList<ZProgreamListDispItem *> selected = selectedEntries();
    ZProgreamListDispItem *current = currentEntry();
    switch (id) {
    case 1387:
        if (!selected.isEmpty())
            selected.first()->menuFunc(id);
        break;
    case 1405:
        if (current)
            current->menuFunc(id);
        break;
    case 1414:
    case 1415:
    case 1416:
        if (isProgramEntry(current))
            current->menuFunc(id);
        break;
    case 1426:
    case 1428:
    case 1429:
    case 1430: {
        // Pastes move and copy nodes, which may take entries away meanwhile
        QList<QPointer<ZProgreamListDispItem>> guarded;
        for (ZProgreamListDispItem *entry : selected)
            guarded.append(entry);
        for (const QPointer<ZProgreamListDispItem> &entry : qAsConst(guarded)) {
            if (entry)
                entry->menuFunc(id);
        }
        break;
    }
    case 1432:
        if (current && !selected.isEmpty())
            current->menuFunc(id);
        break;
    case 1433:
    case 1434:
        if (current)
            current->menuFunc(id);
        break;
    default:
        break;
    }
    return false;
}
