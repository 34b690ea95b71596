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
    QPointer<ZProgramListItemWidget> guard(this);
    ZMediaMenuPanel panel;
    panel.enabled = [guard](int id) { return guard && guard->menuEnabled(id); };
    panel.checked = [guard](int id) { return guard && guard->menuChecked(id); };
    // Each entry runs the row's own operation; nothing once the row is gone
    using Row = ZProgramListItemWidget;
    const auto own = [guard](std::function<void(Row &)> step) -> ZMediaMenuPanel::Run {
        return [guard, step] {
            if (guard)
                step(*guard);
        };
    };
    if (head) {
        panel.visible = [guard](int id) { return guard && guard->headMenuVisibled(id); };
        // The folder row's own operations
        const ZMediaMenuPanel folder = menuPanel();
        panel.remove = folder.remove;
        panel.rename = folder.rename;
        panel.cut = folder.cut;
        panel.copy = folder.copy;
        panel.paste = folder.paste;
    } else {
        panel.visible = [guard](int id) { return guard && guard->listMenuVisibled(id); };
        panel.remove = own([](Row &row) { row.deleteFirstSelected(); });
        panel.rename = own([](Row &row) { row.onCurrentEntry(&ZProgramLibItemWidget::startRename); });
        panel.bindKey = [own](int slot) { own([slot](Row &row) { row.bindCurrentKey(slot); })(); };
        panel.duplicate = own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::duplicate); });
        panel.cut = own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::cut); });
        panel.copy = own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::copy); });
        panel.paste = own([](Row &row) { row.onSelectedEntries(&ZProgramLibItemWidget::paste); });
        panel.setProgramType = [own](int type) { own([type](Row &row) { row.setCurrentProgramType(type); })(); };
        panel.updateProgram = own([](Row &row) { row.onCurrentEntry(&ZProgramLibItemWidget::updateFromStage); });
    }
    return zmediamenus::mediaItemMenu(panel);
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

void ZProgramListItemWidget::deleteFirstSelected()
{
    const QList<ZProgreamListDispItem *> selected = selectedEntries();
    if (!selected.isEmpty())
        selected.first()->deleteNodes();
}

void ZProgramListItemWidget::onCurrentEntry(void (ZProgramLibItemWidget::*operation)())
{
    if (ZProgreamListDispItem *current = currentEntry())
        (current->*operation)();
}

void ZProgramListItemWidget::onSelectedEntries(void (ZProgramLibItemWidget::*operation)())
{
    // Pastes move and copy nodes, which may take entries away meanwhile
    QList<QPointer<ZProgreamListDispItem>> guarded;
    for (ZProgreamListDispItem *entry : selectedEntries())
        guarded.append(entry);
    for (const QPointer<ZProgreamListDispItem> &entry : qAsConst(guarded)) {
        if (entry)
            (entry.data()->*operation)();
    }
}

void ZProgramListItemWidget::bindCurrentKey(int slot)
{
    ZProgreamListDispItem *current = currentEntry();
    if (isProgramEntry(current))
        current->bindKey(slot);
}

void ZProgramListItemWidget::setCurrentProgramType(int type)
{
    ZProgreamListDispItem *current = currentEntry();
    // A call needs a selected entry as well
    if (current && (type == 1 || !selectedEntries().isEmpty()))
        current->setProgramType(type);
}
