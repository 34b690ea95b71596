#include "surfaces/mediapanels/zmediadisplaywidget.h"

#include <QEvent>

#include "model/media/st_preplanmediastru.h"
#include "base/core/zanydataevent.h"
#include "base/core/zdataevent.h"
#include "zconfiger.h"
#include "model/media/zcoremediacreator.h"
#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/media/zimagemediaitem.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "kinds/bridge/zofficemedia.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "actions/user/zusercallerimpl.h"

namespace {
constexpr int MenuPrePlanType = 0x20000;

bool hasBitOtherThan(int type, int bits)
{
    return (type & ~bits) != 0;
}
} // namespace

ZMediaNode *ZMediaDisplayWidget::nodeOfMessage(QEvent *event)
{
    auto *any = dynamic_cast<ZAnyDataEvent *>(event);
    if (!any)
        return nullptr;
    if (const auto *node = std::any_cast<ZMediaNode *>(&any->payload))
        return *node;
    if (const auto *item = std::any_cast<ZMediaItemBase *>(&any->payload))
        return *item;
    if (const auto *group = std::any_cast<ZMediaGroup *>(&any->payload))
        return *group;
    if (const auto *object = std::any_cast<QObject *>(&any->payload))
        return qobject_cast<ZMediaNode *>(*object);
    return nullptr;
}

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
    const int id = int(event->type());
    if (id != ZMsg::ItemRenamed && id != ZMsg::GroupRenamed && id != ZMsg::InfoUpdated)
        return;
    ZMediaNode *node = nodeOfMessage(event);
    // A renamed item posts itself as a bare pointer
    if (auto *data = dynamic_cast<ZDataEvent *>(event); !node && data && data->data) {
        ZMediaItemBase *item = mediaItem();
        if (item && (data->data == static_cast<void *>(item) || data->data == dynamic_cast<void *>(item)))
            node = item;
    }
    if (!node || node != m_node)
        return;
    if (id == ZMsg::ItemRenamed)
        refreshName();
    else if (id == ZMsg::GroupRenamed)
        refreshGroupName();
    else
        updateControls();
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
        return id == 1387;
    static const QList<int> single = {1361, 1362, 1363, 1364, 1365, 1375, 1376, 1378, 1379,
                                      1387, 1396, 1397, 1405, 1408, 1409, 1410, 1438};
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
    case 1361:
    case 1408:
    case 1409:
        return single && (type & ~0x20400) != 0;
    case 1362:
    case 1363:
    case 1364:
    case 1365:
    case 1375:
    case 1376:
    case 1378:
    case 1379:
    case 1396:
    case 1397:
    case 1438:
        return hasBitOtherThan(groupType, 8 | 16);
    case 1395:
    case 1410:
    case 1431:
    case 1434:
    case 1426:
    case 1428:
    case 1429:
    case 1430:
        return false;
    case 1414:
    case 1415:
    case 1416:
    case 1417:
    case 1418:
    case 1419:
    case 1420:
        return single && preplan && keyGroup;
    case 1386:
        return single && (type & 0x1000f069) != 0;
    case 1407:
        return single && (type & 0x297c0c10) != 0;
    case 1387:
        return hasBitOtherThan(groupType, 16) && m_container && !m_container->selectedNodes().isEmpty();
    case 1405:
        return single && type != 0;
    case 1435:
        return single && (type & 0xa047) != 0;
    case 1569:
        return (type & 0xe040) != 0;
    case 1412:
        return single && (type & 0x40800020) != 0;
    case 1385:
        return single && (type & 0xe047) != 0;
    case 1411:
        return single && (type & 0x1001e047) != 0;
    case 1413:
        return single && (type & 4) != 0;
    case 1400:
    case 1401:
    case 1402:
        return single && preplan && !keyGroup;
    case 1436:
        return group && (groupType & 8) && !group->isKVGroup();
    case 4129:
    case 4130:
    case 4131:
    case 4132:
        return !inherits("ZMediaListItemWidget") && single && preplan && !keyGroup;
    default:
        return hasBitOtherThan(groupType, 8 | 16);
    }
}

bool ZMediaDisplayWidget::menuChecked(int id)
{
    switch (id) {
    case 1412: {
        auto *single = qobject_cast<ZCoreSingleCoreMediaItemBase *>(m_node);
        return single && single->isKeepCoreOpen();
    }
    case 1413: {
        auto *image = qobject_cast<ZImageMediaItem *>(m_node);
        return image && image->isPictureOpt();
    }
    case 1414:
    case 1415:
    case 1416:
    case 1436: {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node);
        const st_PreplanMediaStru *record = preplan ? preplan->preplanRecord() : nullptr;
        if (!record)
            return false;
        return id == 1436 ? record->used : record->kvshortcut == id - 1414;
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
    return !(id == 1411 && item && item->sourceState() == 6);
}

bool ZMediaDisplayWidget::isDragAllowed(ZMediaItemBase *item)
{
    if (!item)
        return false;
    const int type = item->mediaType();
    return !((type & (0xe040 | 7)) != 0 && item->initState() == 2);
}

bool ZMediaDisplayWidget::menuExec(int id)
{
    switch (id) {
    case 1414:
    case 1415:
    case 1416:
        if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node))
            ZPanelCommands::kvShortCutBind(preplan, menuChecked(id) ? -1 : id - 1414);
        break;
    case 1419:
    case 1401:
        callPreplan(true);
        break;
    case 1420:
    case 1402:
        callPreplan(false);
        break;
    case 1387:
        deleteSelection();
        break;
    case 1405:
        startRename();
        break;
    case 1412:
        toggleKeepOpen();
        break;
    case 1413:
        togglePictureOptimisation();
        break;
    case 1411:
        openFileLocation();
        break;
    case 1417:
        updatePreplan(1);
        break;
    case 1418:
        updatePreplan(2);
        break;
    case 1400:
        updatePreplan(0);
        break;
    case 1436:
        if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_node))
            preplan->setUsed(!preplan->used());
        break;
    case 1385:
        showProperties();
        break;
    case 1386:
    case 1407: {
        const QString guid = m_node ? m_node->guid() : QString();
        openSettingDialog();
        if (!guid.isEmpty() && ZSafeObjectRegistry::instance()->contains(guid) && inherits("ZMediaListItemWidget"))
            onMediaStateChanged();
        break;
    }
    case 1569:
        if (auto *office = qobject_cast<ZOfficeMedia *>(m_node))
            ZUserCallerImpl::instance()->reloadOfficeMedia(office->guid());
        break;
    default: {
        const auto exec = m_container ? m_container->menuExecFunc() : ZMediaContainerBase::MenuFunc();
        if (exec)
            exec(id);
        break;
    }
    }
    return true;
}
