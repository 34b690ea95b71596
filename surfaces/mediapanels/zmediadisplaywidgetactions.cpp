#include <QContextMenuEvent>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include "platform/zconfig/zconfiger.h"
#include "model/media/st_preplanmediastru.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "surfaces/dialogs/media/zpictureopt.h"
#include "model/media/zpictureoptimize.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "model/show/zswitchdetector.h"
#include "model/media/zcoremediacreator.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zimagemediaitem.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "surfaces/dialogs/settings/zupdatepreplanaskdlg.h"
#include "base/common/zsystemutils.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zconsttables.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zpreplanflows.h"

namespace {
bool hasBitOtherThan(int type, int bits)
{
    return (type & ~bits) != 0;
}

const QString OutputStage = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString ActionPreEditStage = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
constexpr int LoadingState = 2;
constexpr int DeleteSourceMissing = 6;
} // namespace

void ZMediaDisplayWidget::deleteSelection()
{
    // Nodes: a grid selects items it has scrolled out of view
    QList<QPointer<ZMediaNode>> selection;
    if (m_container) {
        for (ZMediaNode *node : m_container->selectedNodes())
            selection.append(node);
    } else {
        selection.append(m_node.data());
    }
    if (qobject_cast<ZPrePlanMediaItem *>(m_node)) {
        const bool keyGroup = inKeyPictureGroup();
        const QString title = keyGroup ? tr("删除主KV") : tr("删除预案");
        const QString text = keyGroup ? tr("是否删除主KV?") : tr("是否删除预案?");
        // The pre-plan, and this widget with it, may go while the question is open
        const QPointer<ZMediaDisplayWidget> self(this);
        const QPointer<ZMediaContainerBase> container(m_container);
        if (ZTipDlg::warning(nullptr, title, text, ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No),
                             ZTipDlg::Yes) != ZTipDlg::Yes
            || !self || !m_node)
            return;
        ZMediaGroup *current = container ? container->group() : nullptr;
        const QString currentGuid = current ? current->guid() : QString();
        emit willDelete();
        if (auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(currentGuid)))
            group->beginUpdate();
        for (const QPointer<ZMediaNode> &node : selection)
            deleteMediaNode(node.data());
        if (auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(currentGuid)))
            group->endUpdate();
        return;
    }
    emit willDelete();
    bool inUse = false;
    for (const QPointer<ZMediaNode> &node : selection)
        inUse = deleteMediaNode(node.data()) || inUse;
    if (inUse && !ZConfiger::instance()->getConfigBool(QStringLiteral("RT_AutoTesting")))
        ZTipDlg::warning(nullptr, tr("删除素材"), tr("删除完成，其中所选对象中包含的已引用素材不支持删除!"), ZTipDlg::Ok);
}

bool ZMediaDisplayWidget::deleteMediaNode(ZMediaNode *node)
{
    if (!node)
        return false;
    if (auto *item = qobject_cast<ZMediaItemBase *>(node)) {
        if (item->hasCore() || item->hasWatchers())
            return true;
        if (item->sourceState() == DeleteSourceMissing || item->initState() != LoadingState)
            ZUserCallerImpl::instance()->removeMedia(item->guid());
        return false;
    }
    auto *group = qobject_cast<ZMediaGroup *>(node);
    if (!group)
        return false;
    const QString guid = group->guid();
    bool inUse = false;
    const QList<ZMediaNode *> children = group->children();
    for (ZMediaNode *child : children)
        inUse = deleteMediaNode(child) || inUse;
    // The removals may have taken the group with them
    auto *still = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(guid));
    if (!inUse && still && still->childCount() == 0)
        ZUserCallerImpl::instance()->deleteMediaGroup(guid);
    return inUse;
}

void ZMediaDisplayWidget::callPreplan(bool play)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node);
    if (!preplan)
        return;
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage = ZStageManager::instance()->findStage(real ? OutputStage : ActionPreEditStage);
    if (!stage)
        return;
    // The user layer's queue, with the pre-plan's stored invoke type; play is the transition
    ZPrePlanFlows::openPrePlan(preplan, stage, play ? 1 : 0, false);
}

void ZMediaDisplayWidget::toggleKeepOpen()
{
    if (auto *single = qobject_cast<ZCoreSingleCoreMediaItemBase *>(m_node))
        ZPanelCommands::setAlwaysOpen(single->guid(), !single->isKeepCoreOpen());
}

void ZMediaDisplayWidget::togglePictureOptimisation()
{
    auto *image = qobject_cast<ZImageMediaItem *>(m_node);
    if (!image)
        return;
    if (image->isPictureOpt()) {
        if (QFileInfo::exists(image->path()))
            ZPanelCommands::optimizeOneImage(image->guid(), false, 0, 0, true);
        return;
    }
    auto *content = new ZPictureOpt;
    content->useTargetTexts();
    ZFrameDialog frame(tr("启动图片优化"), content,
                       ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this, false);
    // The picture may go while the dialog is open (a peer's command, a pushed project)
    if (execFrameFor(frame, image) != ZFrameDialog::Ok)
        return;
    int size[2] = {0, 0};
    frame.getResult(size);
    // The command runs the progress dialog; the scaling is done on its pool
    ZPanelCommands::optimizeOneImage(image->guid(), true, size[0], size[1], true);
}

void ZMediaDisplayWidget::updatePreplan(int kind)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node);
    if (!preplan || !ZSwitchDetector::instance()->canSwitch())
        return;
    confirmUpdatePrePlan(preplan, kind, nullptr);
}

std::vector<ZMenuEntry> ZMediaDisplayWidget::menuRows(bool withEnabled)
{
    using Widget = ZMediaDisplayWidget;
    using Target = MenuTarget;
    using Rule = std::function<bool(const Target &)>;
    QPointer<Widget> guard(this);
    ZMediaMenuPanel panel;
    // Each entry runs the widget's own function through runMenuEntry; nothing once the widget is gone
    const auto own = [guard](std::function<void(Widget &)> step) -> ZMediaMenuPanel::Run {
        return [guard, step] {
            if (guard)
                guard->runMenuEntry([guard, step] {
                    if (guard)
                        step(*guard);
                });
        };
    };
    // A group's tile offers its entries when it alone is chosen, its delete always
    enum OnGroupTile { ItemsOnly, OneGroup, AnyGroups };
    const auto offer = [&panel, guard](int id, ZMediaMenuPanel::Run run, OnGroupTile onGroup, Rule rule) -> auto & {
        return panel.offer(id, std::move(run)).shownWhen([guard, onGroup, rule] {
            if (!guard)
                return false;
            const Target target = guard->menuTarget();
            if (target.groupTile)
                return onGroup == AnyGroups || (onGroup == OneGroup && target.single);
            return target.item && rule(target);
        });
    };
    const auto ticked = [guard](std::function<bool(Widget &)> rule) -> ZMediaMenuPanel::Rule {
        return [guard, rule] { return guard && rule(*guard); };
    };
    const auto oneOf = [](ZMediaKindInfo::Flag trait) -> Rule {
        return [trait](const Target &t) { return t.single && ZMediaKinds::has(t.type, trait); };
    };
    const Rule oneWithFiles = [](const Target &t) { return t.single && (t.type & ~(MT_Playlist | MT_PrePlan)) != 0; };
    const Rule takesFiles = [](const Target &t) { return hasBitOtherThan(t.groupType, 8 | 16); };
    const Rule keyPlan = [](const Target &t) { return t.single && t.preplan && t.keyGroup; };
    const Rule plan = [](const Target &t) { return t.single && t.preplan && !t.keyGroup; };
    const ZMediaMenuPanel::Run library; // handed on

    // The adding, folder, replacing and size entries are the library's
    offer(ZMenuId::AddFiles, library, OneGroup, oneWithFiles);
    for (const ZMediaAddingEntry &adding : zmediamenus::addingEntries()) {
        if (adding.id != ZMenuId::AddPlaylist)
            offer(adding.id, library, OneGroup, takesFiles);
    }
    offer(ZMenuId::ImportFolder, library, OneGroup, takesFiles);
    offer(ZMenuId::NewFolder, library, OneGroup, oneWithFiles);
    offer(ZMenuId::InsertFolder, library, OneGroup, oneWithFiles);
    offer(ZMenuId::NewSubFolder, library, OneGroup, [](const Target &) { return false; });
    for (int slot = 0; slot < 3; ++slot)
        offer(zmediamenus::keyEntry(slot), own([slot](Widget &w) { w.bindKey(slot); }), ItemsOnly, keyPlan)
            .tickedWhen(ticked([slot](Widget &w) { return w.boundKeySlot() == slot; }));
    offer(ZMenuId::UpdateMainKv, own([](Widget &w) { w.updatePreplan(1); }), ItemsOnly, keyPlan);
    offer(ZMenuId::UpdateMainKvPicture, own([](Widget &w) { w.updatePreplan(2); }), ItemsOnly, keyPlan);
    offer(ZMenuId::CallMainKvPlay, own([](Widget &w) { w.callPreplan(true); }), ItemsOnly, keyPlan);
    offer(ZMenuId::CallMainKvPause, own([](Widget &w) { w.callPreplan(false); }), ItemsOnly, keyPlan);
    offer(ZMenuId::MediaSettings, own([](Widget &w) { w.editSettings(); }), ItemsOnly, oneOf(ZMediaKindInfo::LibrarySettings));
    offer(ZMenuId::EditMedia, own([](Widget &w) { w.editSettings(); }), ItemsOnly, oneOf(ZMediaKindInfo::LibraryEditEntry));
    offer(ZMenuId::DeleteMedia, own([](Widget &w) { w.deleteSelection(); }), AnyGroups,
          [](const Target &t) { return hasBitOtherThan(t.groupType, 16) && t.chosen; });
    offer(ZMenuId::RenameMedia, own([](Widget &w) { w.startRename(); }), OneGroup,
          [](const Target &t) { return t.single && t.type != 0; });
    offer(ZMenuId::ReplaceMedia, library, ItemsOnly, oneOf(ZMediaKindInfo::FileReplaceable));
    offer(ZMenuId::SplitIntoInputs, own([](Widget &w) { w.splitIntoInputs(); }), ItemsOnly,
          [](const Target &t) { return t.single && isSplittable(t.item); });
    offer(ZMenuId::ReloadMedia, own([](Widget &w) { w.reloadDocument(); }), ItemsOnly,
          [](const Target &t) { return ZMediaKinds::has(t.type, ZMediaKindInfo::Document); });
    offer(ZMenuId::KeepOpen, own([](Widget &w) { w.toggleKeepOpen(); }), ItemsOnly, oneOf(ZMediaKindInfo::KeepOpenChoice))
        .tickedWhen(ticked([](Widget &w) {
            auto *single = qobject_cast<ZCoreSingleCoreMediaItemBase *>(w.m_node);
            return single && single->isKeepCoreOpen();
        }));
    offer(ZMenuId::MediaProperties, own([](Widget &w) { w.showProperties(); }), ItemsOnly, oneOf(ZMediaKindInfo::PlainFile));
    auto &location = offer(ZMenuId::OpenFileLocation, own([](Widget &w) { w.openFileLocation(); }), ItemsOnly,
                           oneOf(ZMediaKindInfo::HasFileLocation));
    // The list view's menu greys it for an item whose file is missing
    if (withEnabled)
        location.enabledWhen([guard] {
            ZMediaItemBase *item = guard ? guard->mediaItem() : nullptr;
            return !(item && item->sourceState() == 6);
        });
    offer(ZMenuId::OptimisePicture, own([](Widget &w) { w.togglePictureOptimisation(); }), ItemsOnly,
          [](const Target &t) { return t.single && (t.type & 4) != 0; })
        .tickedWhen(ticked([](Widget &w) {
            auto *image = qobject_cast<ZImageMediaItem *>(w.m_node);
            return image && image->isPictureOpt();
        }));
    offer(ZMenuId::UpdatePreplan, own([](Widget &w) { w.updatePreplan(0); }), ItemsOnly, plan);
    offer(ZMenuId::CallPreplanPlay, own([](Widget &w) { w.callPreplan(true); }), ItemsOnly, plan);
    offer(ZMenuId::CallPreplanPause, own([](Widget &w) { w.callPreplan(false); }), ItemsOnly, plan);
    offer(ZMenuId::UsedMark, own([](Widget &w) { w.toggleUsedMark(); }), ItemsOnly,
          [](const Target &t) { return t.group && (t.groupType & 8) && !t.group->isKVGroup(); })
        .tickedWhen(ticked([](Widget &w) {
            auto *preplan = qobject_cast<ZPrePlanMediaItem *>(w.m_node);
            const st_PreplanMediaStru *record = preplan ? preplan->preplanRecord() : nullptr;
            return record && record->used;
        }));
    // The thumbnail sizes: the tiles' only, ticked as the library says
    const Rule sizes = [plan](const Target &t) { return !t.listRow && plan(t); };
    offer(ZMenuId::SizeMenu, library, ItemsOnly, sizes);
    for (int size = 0; size < 3; ++size) {
        const int id = zmediamenus::sizeEntry(size);
        offer(id, library, ItemsOnly, sizes).tickedWhen(ticked([id](Widget &w) {
            const auto checked = w.m_container ? w.m_container->menuCheckedFunc() : ZMediaContainerBase::MenuFunc();
            return checked && checked(id);
        }));
    }
    panel.handOn = [own](int id) { own([id](Widget &w) { w.handOnEntry(id); })(); };
    return zmediamenus::mediaItemRows(panel);
}

void ZMediaDisplayWidget::runMenuEntry(const std::function<void()> &run)
{
    run();
}

ZDynamicMenu *ZMediaDisplayWidget::buildItemMenu(bool withEnabled)
{
    return zmediamenus::mediaItemMenuFrom(menuRows(withEnabled));
}

void ZMediaDisplayWidget::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    ZMediaItemBase *item = mediaItem();
    ZMediaGroup *group = item ? item->parentGroup() : nullptr;
    if (!item || (group && (group->groupType() == 16 || group->groupType() == 64)))
        return;
    ZDynamicMenu *menu = buildItemMenu(false);
    menu->showAt(QCursor::pos());
    delete menu;
}

bool ZMediaDisplayWidget::isSplittable(ZMediaItemBase *item)
{
    ZMediaGroup *group = item ? item->parentGroup() : nullptr;
    if (!group || !(group->groupType() & 1) || item->hasSplitParent() || item->isSplitChild())
        return false;
    // One split group: its first child is the source, the others its pieces
    return ZMediaKinds::has(item->mediaType(), ZMediaKindInfo::MovingPicture)
           && !ZSafeObjectRegistry::instance()->contains(SPLITMEDIA_GROUP_ID);
}

void ZMediaDisplayWidget::splitIntoInputs()
{
    ZMediaItemBase *source = mediaItem();
    if (!isSplittable(source))
        return;
    ZMediaManager *manager = ZMediaManager::instance();
    ZMediaGroup *group = source->parentGroup();
    ZMediaGroup *split = manager->createGroup(SPLITMEDIA_GROUP_ID, tr("Zeta输入"), group->groupType(), group,
                                              group->indexOfChild(source), true, true);
    if (!split)
        return;
    // The source is the split group's first child, which no port claims
    group->removeChild(source, true);
    split->addChild(source, 0, true);
    manager->splitIntoInputs(source, 2, 2, split);
}

void ZMediaDisplayWidget::openFileLocation()
{
    if (ZMediaItemBase *item = mediaItem())
        revealFile(item->path());
}

bool ZMediaDisplayWidget::revealFile(const QString &path)
{
    return ::revealFile(path);
}

bool ZMediaDisplayWidget::revealFile(const QString &path, QDBusConnection bus)
{
    return ::revealFile(path, bus);
}
