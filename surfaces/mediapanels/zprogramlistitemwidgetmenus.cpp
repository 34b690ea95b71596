#include <algorithm>

#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "base/core/zmessageids.h"

ZDynamicMenu *ZProgramListItemWidget::createMenu(bool head)
{
    ZMediaMenuPanel rules;
    rules.enabled = [this](int id) { return menuEnabled(id); };
    rules.checked = [this](int id) { return menuChecked(id); };
    if (head) {
        rules.visible = [this](int id) { return headMenuVisibled(id); };
        rules.handOn = [this](int id) { headMenuExec(id); };
    } else {
        rules.visible = [this](int id) { return listMenuVisibled(id); };
        rules.handOn = [this](int id) { listMenuExec(id); };
    }
    return zmediamenus::mediaItemMenu(rules);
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
    case ZMenuId::DeleteMedia:
        return folder && !kv && folder->parentNode() && folder->parentNode()->childCount() > 2;
    case ZMenuId::RenameMedia:
    case ZMenuId::CutMedia:
    case ZMenuId::CopyMedia:
    case ZMenuId::PasteMedia:
        return folder && !kv;
    default:
        return false;
    }
}

bool ZProgramListItemWidget::listMenuVisibled(int id) const
{
    const QList<ZProgreamListDispItem *> selected = selectedEntries();
    switch (id) {
    case ZMenuId::DeleteMedia:
        return std::any_of(selected.cbegin(), selected.cend(), &ZProgramListItemWidget::isProgramEntry);
    case ZMenuId::RenameMedia:
    case ZMenuId::DuplicateMedia:
    case ZMenuId::ProgramTypeMenu:
    case ZMenuId::ProgramTypeCall:
    case ZMenuId::ProgramTypeInsert:
    case ZMenuId::UpdateProgram:
        return selected.size() == 1;
    case ZMenuId::BindRedKey:
    case ZMenuId::BindGreenKey:
    case ZMenuId::BindYellowKey:
        return zprogramlib::isKVFolder(group());
    case ZMenuId::CutMedia:
    case ZMenuId::CopyMedia:
    case ZMenuId::PasteMedia:
        return true;
    default:
        return false;
    }
}

bool ZProgramListItemWidget::menuEnabled(int id) const
{
    if (id != ZMenuId::PasteMedia)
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
    case ZMenuId::BindRedKey:
    case ZMenuId::BindGreenKey:
    case ZMenuId::BindYellowKey:
        return preplan && preplan->kvShortcut() == id - ZMenuId::BindRedKey;
    case ZMenuId::ProgramTypeCall:
    case ZMenuId::ProgramTypeInsert:
        return preplan && !m_innerList->selectedItems().isEmpty()
               && preplan->invokeType() == (id == ZMenuId::ProgramTypeInsert ? 1 : 0);
    default:
        return false;
    }
}

bool ZProgramListItemWidget::headMenuExec(int id)
{
    switch (id) {
    case ZMenuId::DeleteMedia:
    case ZMenuId::RenameMedia:
    case ZMenuId::CutMedia:
    case ZMenuId::CopyMedia:
    case ZMenuId::PasteMedia:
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
    case ZMenuId::DeleteMedia:
        if (!selected.isEmpty())
            selected.first()->menuFunc(id);
        break;
    case ZMenuId::RenameMedia:
        if (current)
            current->menuFunc(id);
        break;
    case ZMenuId::BindRedKey:
    case ZMenuId::BindGreenKey:
    case ZMenuId::BindYellowKey:
        if (isProgramEntry(current))
            current->menuFunc(id);
        break;
    case ZMenuId::DuplicateMedia:
    case ZMenuId::CutMedia:
    case ZMenuId::CopyMedia:
    case ZMenuId::PasteMedia: {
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
    case ZMenuId::ProgramTypeCall:
        if (current && !selected.isEmpty())
            current->menuFunc(id);
        break;
    case ZMenuId::ProgramTypeInsert:
    case ZMenuId::UpdateProgram:
        if (current)
            current->menuFunc(id);
        break;
    default:
        break;
    }
    return false;
}
