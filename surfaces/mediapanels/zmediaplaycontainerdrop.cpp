// The grid's add tile, thumbnail size, context menus and the reordering of tiles by drag and drop.

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragMoveEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediaplaycontainer.h"
#include "surfaces/mediapanels/zmediaplayerwidget.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediatypes.h"

namespace griddrop {
constexpr int PlaylistGroup = 2;
constexpr int PrePlanGroup = 8;
constexpr int ToolsGroup = 16;
constexpr int EffectsGroup = 64;
constexpr int PrePlanType = MT_PrePlan;
} // namespace griddrop

void ZMediaPlayContainer::showAddMenu()
{
    ZMediaGroup *group = m_group;
    if (!group || group->groupType() == griddrop::ToolsGroup || group->groupType() == griddrop::EffectsGroup)
        return;
    ZDynamicMenu *menu = zmediamenus::addMediaMenu(addMenuPanel());
    menu->showAt(QCursor::pos());
    delete menu;
}

void ZMediaPlayContainer::showTileMenu(ZMediaPlayerWidget *tile, const QPoint &globalPos)
{
    if (!tile)
        return;
    // Bound to its item while the menu is open, however the grid scrolls
    QPointer<ZMediaPlayerWidget> held(tile);
    tile->hold(true);
    ZDynamicMenu *menu = tile->buildItemMenu(true);
    menu->showAt(globalPos);
    delete menu;
    if (held)
        held->hold(false);
}

void ZMediaPlayContainer::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    showAddMenu();
}

void ZMediaPlayContainer::onAddResourceLabelClicked()
{
    ZMediaGroup *group = m_group;
    if (!group)
        return;
    if (group->groupType() == griddrop::PlaylistGroup) {
        if (menuExecFunc())
            menuExecFunc()(ZMenuId::AddPlaylist);
        return;
    }
    if (group->groupType() == griddrop::PrePlanGroup) {
        ZMediaManager *manager = ZMediaManager::instance();
        const int saved = manager->insertIndex();
        manager->setInsertIndex(group->children().size());
        int command = ZMenuId::SaveAsPreplan;
        ZMediaGroup *current = manager->currentGroup();
        if (current && current->isKVGroup())
            command = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")) ? ZMenuId::SaveAsMainKvPicture
                                                                                       : ZMenuId::SaveAsMainKv;
        ZDynamicMenu::execCommand(command);
        manager->setInsertIndex(saved);
        return;
    }
    showAddMenu();
}

void ZMediaPlayContainer::runSizeCommand(int value)
{
    static const int commands[] = {ZMenuId::SizeSmall, ZMenuId::SizeMedium, ZMenuId::SizeLarge};
    if (value >= 0 && value <= 2)
        ZDynamicMenu::execCommand(commands[value]);
}

void ZMediaPlayContainer::onSliderValueChanged(int value)
{
    runSizeCommand(value);
}

void ZMediaPlayContainer::onLayoutSizeAdd()
{
    const bool blocked = m_slider->blockSignals(true);
    m_slider->setValue(m_slider->value() + 1);
    m_slider->blockSignals(blocked);
    runSizeCommand(m_slider->value());
}

void ZMediaPlayContainer::onLayoutSizeSub()
{
    const bool blocked = m_slider->blockSignals(true);
    m_slider->setValue(m_slider->value() - 1);
    m_slider->blockSignals(blocked);
    runSizeCommand(m_slider->value());
}

bool ZMediaPlayContainer::isInternalMove(const QMimeData *data) const
{
    if (!data)
        return false;
    const bool prePlans = m_group && (m_group->acceptTypes() & griddrop::PrePlanType);
    for (const QString &format : data->formats()) {
        const bool media = format.contains(QLatin1String("zmedia")) && !format.contains(QLatin1String("entrance")) &&
                           !format.contains(QLatin1String("effect"));
        if (!media && !format.contains(QLatin1String("znode")))
            continue;
        if (format.contains(QLatin1String("preplan")) == prePlans)
            return true;
    }
    return false;
}

void ZMediaPlayContainer::dragMoveEvent(QDragMoveEvent *event)
{
    QList<ZMediaItemBase *> items;
    if (m_group) {
        for (ZMediaNode *child : m_group->children()) {
            if (auto *item = qobject_cast<ZMediaItemBase *>(child))
                items.append(item);
        }
    }
    const QPoint global = mapToGlobal(event->pos());
    ZMediaPlayerWidget *tile = tileAt(global);
    if (!tile) {
        m_dropPosition = 0;
        m_dropTarget = nullptr;
        m_dropIndicator->hide();
        return;
    }
    m_dropTarget = tile->mediaItem();
    const int k = items.indexOf(m_dropTarget.data());
    const QRect r = tile->geometry();
    const QPoint inArea = m_containerArea->mapFromGlobal(global);
    const QRect left = r.adjusted(0, 0, -(r.width() / 2), 0);
    const QRect right = r.adjusted(r.width() / 2, 0, 0, 0);
    const bool internal = isInternalMove(event->mimeData());
    if (internal && left.contains(inArea)) {
        m_dropPosition = 1;
        m_dropIndicator->setGeometry(r.x() - 2, r.y(), 2, r.height());
        m_dropIndicator->show();
        m_dropIndicator->raise();
    } else if (internal && right.contains(inArea)) {
        m_dropPosition = 3;
        m_dropIndicator->setGeometry(r.x() + r.width(), r.y(), 2, r.height());
        m_dropIndicator->show();
        m_dropIndicator->raise();
    }
    if (internal)
        event->acceptProposedAction();
    autoScroll(event->pos(), k, items.size());
}

void ZMediaPlayContainer::autoScroll(const QPoint &pos, int targetIndex, int itemCount)
{
    const int c = qMax(1, m_columns);
    const int n = itemCount;
    const int rows = (n + 1 + c - 1) / c;
    const int row = (targetIndex + 1 + c - 1) / c;
    auto nodeOfIndex = [this](int index) -> ZMediaNode * {
        if (!m_group || index < 0)
            return nullptr;
        int seen = 0;
        for (ZMediaNode *child : m_group->children()) {
            if (!qobject_cast<ZMediaItemBase *>(child))
                continue;
            if (seen++ == index)
                return child;
        }
        return nullptr;
    };
    if (pos.y() > height() - 30 && rows >= row) {
        if (n % c == 0)
            ensureTileVisible(m_addTile);
        else if (row == rows)
            ensureNodeVisible(nodeOfIndex((row - 1) * c));
        else if (c * row < n)
            ensureNodeVisible(nodeOfIndex(c * row));
        return;
    }
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (pos.y() < 30 && bar->maximum() > 0) {
        const int step = playgridStep();
        const double x = double(bar->value()) / bar->maximum() * (rows - double(height()) / step);
        const int q = int(std::ceil(x));
        if (q >= 1)
            ensureNodeVisible(nodeOfIndex((q - 1) * c));
    }
}

int ZMediaPlayContainer::playgridStep() const
{
    return qMax(1, 2 + m_tileHeight);
}

QList<ZMediaItemBase *> ZMediaPlayContainer::draggedItems(const QMimeData *data) const
{
    QList<ZMediaItemBase *> items;
    for (const QString &guid : draggedMediaGuids(data)) {
        ZMediaItemBase *item = ZMediaManager::instance()->findItem(guid);
        if (item && !items.contains(item))
            items.append(item);
    }
    // In the order the tiles show them
    std::stable_sort(items.begin(), items.end(), [](ZMediaItemBase *a, ZMediaItemBase *b) {
        if (a->parentNode() != b->parentNode())
            return false;
        return a->indexInParent() < b->indexInParent();
    });
    return items;
}

void ZMediaPlayContainer::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropIndicator->hide();
    ZMediaContainerBase::dragLeaveEvent(event);
}

void ZMediaPlayContainer::dropEvent(QDropEvent *event)
{
    if (!isInternalMove(event->mimeData())) {
        ZMediaContainerBase::dropEvent(event);
        return;
    }
    if (m_dropPosition != 1 && m_dropPosition != 3)
        return;
    ZMediaItemBase *target = m_dropTarget.data();
    // A drag from this grid's own tiles moves its selection; any other drag moves what it carries
    QList<ZMediaItemBase *> moved;
    auto *source = qobject_cast<ZMediaDisplayWidget *>(event->source());
    if (source && source->container() == this) {
        moved = selectedItems();
    } else {
        moved = draggedItems(event->mimeData());
    }
    // A selected target stays where it is; the rest of the selection moves beside it
    moved.removeAll(target);
    QStringList guids;
    for (ZMediaItemBase *item : qAsConst(moved))
        guids.append(item->guid());
    if (target && !guids.isEmpty()) {
        ZUserCallerImpl::instance()->moveMediaNodes(guids, target->guid(), m_dropPosition);
        zmsg::post<ZMsg::RevealItems>(nullptr, moved, true);
    }
    m_dropIndicator->hide();
    m_dropPosition = 0;
    event->acceptProposedAction();
}
