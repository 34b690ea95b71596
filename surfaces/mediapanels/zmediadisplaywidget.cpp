#include "surfaces/mediapanels/zmediadisplaywidget.h"

#include <QEvent>

#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zcoremediacreator.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zimagemediaitem.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmenucommands.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int MenuPrePlanType = MT_PrePlan;

bool hasBitOtherThan(int type, int bits)
{
    return (type & ~bits) != 0;
}
} // namespace

ZMediaDisplayWidget::ZMediaDisplayWidget(ZMediaContainerBase *container, QWidget *parent)
    : QFrame(parent ? parent : container), m_container(container)
{
}

ZMediaDisplayWidget::~ZMediaDisplayWidget() = default;

ZMediaItemBase *ZMediaDisplayWidget::mediaItem() const
{
    return qobject_cast<ZMediaItemBase *>(m_node);
}

bool ZMediaDisplayWidget::setMediaNode(ZMediaNode *node)
{
    if (m_node && m_node != node)
        disconnect(m_node, nullptr, this, nullptr);
    m_node = node;
    ZMsgEngine *engine = ZMsgEngine::instance();
    if (ZMediaItemBase *item = mediaItem()) {
        engine->subscribe(this, ZMsg::ItemRenamed, item);
        // Its one sender posts it without a sender: matched by payload in customEvent
        engine->subscribe(this, ZMsg::InfoUpdated);
        const auto unique = Qt::UniqueConnection;
        if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item)) {
            // The key and main-picture bindings change through their commands; the views follow
            connect(preplan, &ZPrePlanMediaItem::shortCutChangedSignal, this, &ZMediaDisplayWidget::onShortCutChanged,
                    unique);
            connect(preplan, &ZPrePlanMediaItem::kvShortCutChangedSignal, this,
                    &ZMediaDisplayWidget::onKvShortCutChanged, unique);
            connect(preplan, &ZPrePlanMediaItem::usingStateChanged, this, &ZMediaDisplayWidget::onUsingStateChanged,
                    unique);
            onKvShortCutChanged();
        }
        connect(item, &ZMediaItemBase::thumbnailChangedSignal, this, &ZMediaDisplayWidget::onItemThumbChanged,
                Qt::ConnectionType(Qt::QueuedConnection | unique));
        connect(item, &ZCoreMediaCreator::initStateChangedSignal, this, &ZMediaDisplayWidget::onMediaStateChanged,
                unique);
        connect(item, &ZCoreMediaCreator::sourceStateChangedSignal, this, &ZMediaDisplayWidget::onMediaStateChanged,
                unique);
        onItemThumbChanged();
    } else if (qobject_cast<ZMediaGroup *>(node)) {
        engine->subscribe(this, ZMsg::GroupRenamed);
    }
    return true;
}

void ZMediaDisplayWidget::releaseNode()
{
    if (ZMediaNode *node = m_node.data()) {
        disconnect(node, nullptr, this, nullptr);
        ZMsgEngine::instance()->unsubscribe(this, ZMsg::ItemRenamed, node);
    }
    m_node = nullptr;
    m_selected = false;
    m_shortCut.clear();
}

void ZMediaDisplayWidget::onShortCutChanged(QString text)
{
    m_shortCut = text;
    showShortCut(QString(m_shortCut));
}

void ZMediaDisplayWidget::customEvent(QEvent *event)
{
    event->accept();
    ZMediaNode *const shown = m_node.data();
    if (!shown)
        return;
    if (ZMediaItemBase *renamed = zmsg::read<ZMsg::ItemRenamed>(event)) {
        if (renamed == shown)
            refreshName();
    } else if (ZMediaGroup *group = zmsg::read<ZMsg::GroupRenamed>(event)) {
        if (group == shown)
            refreshGroupName();
    } else if (ZMediaItemBase *updated = zmsg::read<ZMsg::InfoUpdated>(event)) {
        if (updated == shown)
            updateControls();
    }
}

int ZMediaDisplayWidget::menuMediaType() const
{
    ZMediaItemBase *item = mediaItem();
    return item ? item->mediaType() : 0;
}

bool ZMediaDisplayWidget::isSingleSelection() const
{
    return m_container && m_container->selectedNodes().size() == 1;
}

bool ZMediaDisplayWidget::inKeyPictureGroup() const
{
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    return current && current->isKVGroup();
}

bool ZMediaDisplayWidget::groupMenuVisible(int id) const
{
    if (!isSingleSelection())
        return id == ZMenuId::DeleteMedia;
    static const QList<int> single = {
        ZMenuId::AddFiles,     ZMenuId::AddLocalMedia, ZMenuId::AddSubtitle,      ZMenuId::AddScreenShot,
        ZMenuId::AddCapture,   ZMenuId::AddNetworkMedia, ZMenuId::AddOffice,      ZMenuId::ImportFolder,
        ZMenuId::AddNdiScreen, ZMenuId::DeleteMedia,   ZMenuId::AddWebsite,       ZMenuId::AddFrameSequence,
        ZMenuId::RenameMedia,  ZMenuId::NewFolder,     ZMenuId::InsertFolder,     ZMenuId::NewSubFolder,
        ZMenuId::AddSpout};
    return single.contains(id);
}

bool ZMediaDisplayWidget::menuVisibled(int id)
{
    if (qobject_cast<ZMediaGroup *>(m_node))
        return groupMenuVisible(id);
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return false;
    const int type = menuMediaType();
    ZMediaGroup *group = item->parentGroup();
    const int groupType = group ? group->groupType() : 0;
    const bool single = isSingleSelection();
    const bool preplan = type == MenuPrePlanType;
    const bool keyGroup = inKeyPictureGroup();
    switch (id) {
    case ZMenuId::AddFiles:
    case ZMenuId::NewFolder:
    case ZMenuId::InsertFolder:
        return single && (type & ~(MT_Playlist | MT_PrePlan)) != 0;
    case ZMenuId::AddLocalMedia:
    case ZMenuId::AddSubtitle:
    case ZMenuId::AddScreenShot:
    case ZMenuId::AddCapture:
    case ZMenuId::AddNetworkMedia:
    case ZMenuId::AddOffice:
    case ZMenuId::ImportFolder:
    case ZMenuId::AddNdiScreen:
    case ZMenuId::AddWebsite:
    case ZMenuId::AddFrameSequence:
    case ZMenuId::AddSpout:
        return hasBitOtherThan(groupType, 8 | 16);
    case ZMenuId::AddPlaylist:
    case ZMenuId::NewSubFolder:
    case ZMenuId::ProgramTypeMenu:
    case ZMenuId::UpdateProgram:
    case ZMenuId::DuplicateMedia:
    case ZMenuId::CutMedia:
    case ZMenuId::CopyMedia:
    case ZMenuId::PasteMedia:
        return false;
    case ZMenuId::BindRedKey:
    case ZMenuId::BindGreenKey:
    case ZMenuId::BindYellowKey:
    case ZMenuId::UpdateMainKv:
    case ZMenuId::UpdateMainKvPicture:
    case ZMenuId::CallMainKvPlay:
    case ZMenuId::CallMainKvPause:
        return single && preplan && keyGroup;
    case ZMenuId::MediaSettings:
        return single && ZMediaKinds::has(type, ZMediaKindInfo::LibrarySettings);
    case ZMenuId::EditMedia:
        return single && ZMediaKinds::has(type, ZMediaKindInfo::LibraryEditEntry);
    case ZMenuId::DeleteMedia:
        return hasBitOtherThan(groupType, 16) && m_container && !m_container->selectedNodes().isEmpty();
    case ZMenuId::RenameMedia:
        return single && type != 0;
    case ZMenuId::ReplaceMedia:
        return single && ZMediaKinds::has(type, ZMediaKindInfo::FileReplaceable);
    case ZMenuId::ReloadMedia:
        return ZMediaKinds::has(type, ZMediaKindInfo::Document);
    case ZMenuId::SplitIntoInputs:
        return single && isSplittable(item);
    case ZMenuId::KeepOpen:
        return single && ZMediaKinds::has(type, ZMediaKindInfo::KeepOpenChoice);
    case ZMenuId::MediaProperties:
        return single && ZMediaKinds::has(type, ZMediaKindInfo::PlainFile);
    case ZMenuId::OpenFileLocation:
        return single && ZMediaKinds::has(type, ZMediaKindInfo::HasFileLocation);
    case ZMenuId::OptimisePicture:
        return single && (type & 4) != 0;
    case ZMenuId::UpdatePreplan:
    case ZMenuId::CallPreplanPlay:
    case ZMenuId::CallPreplanPause:
        return single && preplan && !keyGroup;
    case ZMenuId::UsedMark:
        return group && (groupType & 8) && !group->isKVGroup();
    case ZMenuId::SizeMenu:
    case ZMenuId::SizeLarge:
    case ZMenuId::SizeMedium:
    case ZMenuId::SizeSmall:
        return !inherits("ZMediaListItemWidget") && single && preplan && !keyGroup;
    default:
        return hasBitOtherThan(groupType, 8 | 16);
    }
}

bool ZMediaDisplayWidget::menuChecked(int id)
{
    switch (id) {
    case ZMenuId::KeepOpen: {
        auto *single = qobject_cast<ZCoreSingleCoreMediaItemBase *>(m_node);
        return single && single->isKeepCoreOpen();
    }
    case ZMenuId::OptimisePicture: {
        auto *image = qobject_cast<ZImageMediaItem *>(m_node);
        return image && image->isPictureOpt();
    }
    case ZMenuId::BindRedKey:
    case ZMenuId::BindGreenKey:
    case ZMenuId::BindYellowKey:
    case ZMenuId::UsedMark: {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node);
        const st_PreplanMediaStru *record = preplan ? preplan->preplanRecord() : nullptr;
        if (!record)
            return false;
        return id == ZMenuId::UsedMark ? record->used : record->kvshortcut == id - ZMenuId::BindRedKey;
    }
    default: {
        const auto checked = m_container ? m_container->menuCheckedFunc() : ZMediaContainerBase::MenuFunc();
        return checked ? checked(id) : false;
    }
    }
}

bool ZMediaDisplayWidget::menuEnabled(int id) const
{
    ZMediaItemBase *item = mediaItem();
    return !(id == ZMenuId::OpenFileLocation && item && item->sourceState() == 6);
}

bool ZMediaDisplayWidget::isDragAllowed(ZMediaItemBase *item)
{
    if (!item)
        return false;
    const int type = item->mediaType();
    return !(ZMediaKinds::has(type, ZMediaKindInfo::PlainFile) && item->initState() == 2);
}

void ZMediaDisplayWidget::bindKey(int slot)
{
    // The key bound already is let go
    if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node))
        ZPanelCommands::kvShortCutBind(preplan, menuChecked(ZMenuId::BindRedKey + slot) ? -1 : slot);
}

void ZMediaDisplayWidget::toggleUsedMark()
{
    if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node))
        preplan->setUsed(!preplan->used());
}

void ZMediaDisplayWidget::editSettings()
{
    const QString guid = m_node ? m_node->guid() : QString();
    openSettingDialog();
    if (!guid.isEmpty() && ZSafeObjectRegistry::instance()->contains(guid) && inherits("ZMediaListItemWidget"))
        onMediaStateChanged();
}

void ZMediaDisplayWidget::reloadDocument()
{
    if (auto *office = qobject_cast<ZOfficeMedia *>(m_node))
        ZUserCallerImpl::instance()->reloadOfficeMedia(office->guid());
}

void ZMediaDisplayWidget::handOnEntry(int id)
{
    const auto exec = m_container ? m_container->menuExecFunc() : ZMediaContainerBase::MenuFunc();
    if (exec)
        exec(id);
}

bool ZMediaDisplayWidget::menuExec(int id)
{
    // An id the item menu does not have goes on to the library, as the entries the widget does not
    // run itself do
    if (!ZMenuCommands::runRow(menuRows(false), id))
        runMenuEntry([this, id] { handOnEntry(id); });
    return true;
}
