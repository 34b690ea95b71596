#include "surfaces/mediapanels/zprogramlibitemwidget.h"

#include "actions/media/cmdmediaviscidity.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "base/core/zdatapack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/show/st_programfileinfostru.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zmenucommands.h"
#include "base/core/zmessageids.h"

ZProgramLibItemWidget::ZProgramLibItemWidget(QWidget *container) : QFrame(container), m_container(container) {}

ZProgramLibItemWidget::ZProgramLibItemWidget(QWidget *container, QWidget *parent)
    : QFrame(parent), m_container(container)
{
}

ZProgramLibItemWidget::~ZProgramLibItemWidget() = default;

void ZProgramLibItemWidget::setMediaItem(ZMediaItemBase *item)
{
    m_item = item;
}

void ZProgramLibItemWidget::setGroup(ZMediaGroup *folder)
{
    m_group = folder;
    m_isFolder = true;
}

QList<ZProgramLibItemWidget *> ZProgramLibItemWidget::selectedWidgets() const
{
    ZContainerListViewWidget *view = page();
    return view ? view->selectedItemWidgets() : QList<ZProgramLibItemWidget *>();
}

ZMediaNode *ZProgramLibItemWidget::node() const
{
    if (m_isFolder)
        return m_group.data();
    return m_item.data();
}

QString ZProgramLibItemWidget::nodeGuid() const
{
    ZMediaNode *bound = node();
    return bound ? bound->guid() : QString();
}

ZPrePlanMediaItem *ZProgramLibItemWidget::program() const
{
    return qobject_cast<ZPrePlanMediaItem *>(m_item.data());
}

ZContainerListViewWidget *ZProgramLibItemWidget::page() const
{
    return qobject_cast<ZContainerListViewWidget *>(m_container.data());
}

ZMediaMenuPanel ZProgramLibItemWidget::menuPanel()
{
    using Widget = ZProgramLibItemWidget;
    QPointer<Widget> guard(this);
    const auto own = [guard](void (Widget::*operation)()) -> ZMediaMenuPanel::Run {
        return [guard, operation] {
            if (guard)
                (guard.data()->*operation)();
        };
    };
    ZMediaMenuPanel panel;
    panel.offer(ZMenuId::DeleteMedia, own(&Widget::deleteNodes));
    panel.offer(ZMenuId::RenameMedia, own(&Widget::startRename));
    for (int slot = 0; slot < 3; ++slot)
        panel.offer(zmediamenus::keyEntry(slot), [guard, slot] {
            if (guard)
                guard->bindKey(slot);
        });
    panel.offer(ZMenuId::DuplicateMedia, own(&Widget::duplicate));
    panel.offer(ZMenuId::CutMedia, own(&Widget::cut));
    panel.offer(ZMenuId::CopyMedia, own(&Widget::copy));
    panel.offer(ZMenuId::PasteMedia, own(&Widget::paste));
    const int types[] = {ZMenuId::ProgramTypeCall, ZMenuId::ProgramTypeInsert};
    for (int type = 0; type < 2; ++type)
        panel.offer(types[type], [guard, type] {
            if (guard)
                guard->setProgramType(type);
        });
    panel.offer(ZMenuId::UpdateProgram, own(&Widget::updateFromStage));
    return panel;
}

void ZProgramLibItemWidget::menuFunc(int id)
{
    ZMenuCommands::runRow(zmediamenus::mediaItemRows(menuPanel()), id);
}

void ZProgramLibItemWidget::bindKey(int slot)
{
    if (ZPrePlanMediaItem *preplan = program())
        ZPanelCommands::kvShortCutBind(preplan, slot);
}

void ZProgramLibItemWidget::duplicate()
{
    // The copy lands after the program under the first free copy name
    if (ZPrePlanMediaItem *preplan = program())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::Viscidity(CopyMode, QStringList{preplan->guid()}, preplan->guid())));
}

void ZProgramLibItemWidget::cut()
{
    storeClipboard(CutMode);
}

void ZProgramLibItemWidget::copy()
{
    storeClipboard(CopyMode);
}

void ZProgramLibItemWidget::setProgramType(int type)
{
    if (ZPrePlanMediaItem *preplan = program())
        ZUserCallerImpl::instance()->modifyPreplanAttr(preplan->guid(), preplan->name(), {}, type);
}

void ZProgramLibItemWidget::deleteNodes()
{
    // The question runs an event loop in which this widget may go
    QPointer<ZProgramLibItemWidget> self(this);
    if (!m_isFolder) {
        if (ZTipDlg::warning(nullptr, tr("删除节目"), tr("是否确定删除节目"), ZTipDlg::Yes | ZTipDlg::No, ZTipDlg::Yes)
                != ZTipDlg::Yes
            || !self)
            return;
        // GUIDs first: each removal may delete widgets of the list, this one too
        QStringList guids;
        for (ZProgramLibItemWidget *widget : selectedWidgets()) {
            if (!widget->isFolder() && widget->program())
                guids.append(widget->program()->guid());
        }
        for (const QString &guid : qAsConst(guids))
            ZUserCallerImpl::instance()->removeMedia(guid);
        return;
    }
    ZMediaGroup *folder = m_group;
    ZMediaNode *parent = folder ? folder->parentNode() : nullptr;
    if (!folder || zprogramlib::isKVFolder(folder) || !parent || parent->childCount() <= 2)
        return;
    if (!folder->isEmpty()) {
        const bool programs = folder->groupType() == ZMediaManager::ProgramGroupType;
        const QString title = programs ? tr("删除节目分组") : tr("删除子节目分组");
        const QString text = programs ? tr("删除该分组将同时删除该分组下的节\n目，是否继续删除？")
                                      : tr("删除该分组将同时删除该分组下的\n子节目，是否继续删除？");
        if (ZTipDlg::warning(nullptr, title, text, ZTipDlg::Yes | ZTipDlg::No, ZTipDlg::Yes) != ZTipDlg::Yes || !self
            || m_group != folder)
            return;
    }
    const QString folderGuid = folder->guid();
    QStringList programs;
    bool onlyPrograms = true;
    for (ZMediaNode *child : folder->children()) {
        if (qobject_cast<ZPrePlanMediaItem *>(child))
            programs.append(child->guid());
        else
            onlyPrograms = false;
    }
    for (const QString &guid : qAsConst(programs))
        ZUserCallerImpl::instance()->removeMedia(guid);
    if (onlyPrograms)
        ZUserCallerImpl::instance()->deleteMediaGroup(folderGuid);
}

void ZProgramLibItemWidget::storeClipboard(int mode)
{
    ZContainerListViewWidget *view = page();
    if (!view)
        return;
    QStringList guids;
    for (ZProgramLibItemWidget *widget : view->selectedItemWidgets()) {
        if (widget->isFolder() && zprogramlib::isKVFolder(widget->group()))
            continue;
        const QString guid = widget->nodeGuid();
        if (!guid.isEmpty())
            guids.append(guid);
    }
    if (!guids.isEmpty())
        view->setClipboard(mode, guids);
}

void ZProgramLibItemWidget::paste()
{
    QPointer<ZContainerListViewWidget> view = page();
    ZMediaNode *target = node();
    if (!view || !target)
        return;
    const QString targetGuid = target->guid();
    const bool kind = zprogramlib::isKVKind(target);
    const QMap<int, QStringList> clipboard = view->clipboard();
    for (auto it = clipboard.cbegin(); it != clipboard.cend(); ++it) {
        QStringList list;
        for (const QString &guid : it.value()) {
            ZMediaNode *found = zprogramlib::liveNode(guid);
            if (found && zprogramlib::isKVKind(found) == kind)
                list.append(guid);
        }
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::Viscidity(it.key(), list, targetGuid)));
    }
    if (view)
        view->clearClipboard();
}

void ZProgramLibItemWidget::updateFromStage()
{
    ZPrePlanMediaItem *preplan = program();
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    if (!preplan || !stage || stage->programList().isEmpty())
        return;
    ZUserCallerImpl::instance()->capturePreplanFromStage(preplan->guid(), stage->guid(), preplan->createType());
}
