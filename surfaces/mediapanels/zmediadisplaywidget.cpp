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

ZMediaDisplayWidget::MenuTarget ZMediaDisplayWidget::menuTarget() const
{
    MenuTarget target;
    target.groupTile = qobject_cast<ZMediaGroup *>(m_node) != nullptr;
    target.single = isSingleSelection();
    target.chosen = m_container && !m_container->selectedNodes().isEmpty();
    target.listRow = inherits("ZMediaListItemWidget");
    target.item = mediaItem();
    if (!target.item)
        return target;
    target.type = menuMediaType();
    target.group = target.item->parentGroup();
    target.groupType = target.group ? target.group->groupType() : 0;
    target.preplan = target.type == MenuPrePlanType;
    target.keyGroup = inKeyPictureGroup();
    return target;
}

int ZMediaDisplayWidget::boundKeySlot() const
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node);
    const st_PreplanMediaStru *record = preplan ? preplan->preplanRecord() : nullptr;
    return record ? record->kvshortcut : -1;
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
        ZPanelCommands::kvShortCutBind(preplan, boundKeySlot() == slot ? -1 : slot);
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
