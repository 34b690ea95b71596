#include <QContextMenuEvent>
#include <QPointer>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zpreplanflows.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int ListPrePlanType = MT_PrePlan;
const QString RealStage = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString ListPreEditStage = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
} // namespace

void ZMediaListContainer::onListItemDoubleClicked(QTreeWidgetItem *treeItem, int column)
{
    Q_UNUSED(column)
    auto *row = dynamic_cast<ZMediaListItemWidget *>(treeItem);
    ZMediaItemBase *item = row ? row->mediaItem() : nullptr;
    if (!item)
        return;
    const int type = item->mediaType();
    if (type == ListPrePlanType) {
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item);
        if (!preplan || !ZSwitchDetector::instance()->canSwitch())
            return;
        const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
        if (ZStageItem *stage = ZStageManager::instance()->findStage(real ? RealStage : ListPreEditStage))
            ZPrePlanFlows::openPrePlan(preplan, stage, 0, false);
        return;
    }
    if (ZMediaKinds::has(type, ZMediaKindInfo::Document) && item->initState() != 3)
        return;
    zmsg::post<ZMsg::MediaDoubleClicked>(nullptr, item, false);
}

void ZMediaListContainer::onItemTextEdit(QTreeWidgetItem *treeItem, int column, QString &text)
{
    Q_UNUSED(column)
    // The edited row, whatever else is selected
    auto *row = dynamic_cast<ZMediaListItemWidget *>(treeItem);
    if (!row)
        return;
    const QString name = text.trimmed();
    if (auto *group = qobject_cast<ZMediaGroup *>(row->mediaNode())) {
        if (name.isEmpty())
            row->setText(0, group->name());
        else
            ZUserCallerImpl::instance()->renameMediaGroup(group->guid(), name);
        return;
    }
    ZMediaItemBase *item = row->mediaItem();
    if (!item || name == item->name())
        return;
    if (!name.isEmpty()) {
        ZUserCallerImpl::instance()->renameMedia(item->guid(), name);
        return;
    }
    row->setText(0, item->name());
    if (item->mediaType() != ListPrePlanType)
        return;
    ZMediaGroup *current = ZMediaManager::instance()->currentGroup();
    const bool keyGroup = current && current->isKVGroup();
    const QString title = keyGroup ? tr("另存为主KV") : tr("另存为播放预案");
    const QString message = keyGroup ? tr("主KV名称为空") : tr("预案名称为空");
    QPointer<ZMediaListItemWidget> again(row);
    QTimer::singleShot(10, this, [again, title, message] {
        ZTipDlg::information(nullptr, title, message, ZTipDlg::Ok);
        if (again)
            again->startRename();
    });
}

ZMediaGroup *ZMediaListContainer::groupOfRow(QTreeWidgetItem *treeItem) const
{
    auto *row = dynamic_cast<ZMediaListItemWidget *>(treeItem);
    if (!row)
        return nullptr;
    if (auto *group = qobject_cast<ZMediaGroup *>(row->mediaNode()))
        return group;
    ZMediaItemBase *item = row->mediaItem();
    return item ? item->parentGroup() : nullptr;
}

ZMediaGroup *ZMediaListContainer::targetGroup() const
{
    if (m_tree->selectedItems().isEmpty())
        return m_group;
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return nullptr;
    if (!m_tree->isItemVisible(current))
        return m_group;
    return groupOfRow(current);
}

ZMediaGroup *ZMediaListContainer::addSubTreeNode()
{
    ZMediaGroup *target = targetGroup();
    if (!target)
        return nullptr;
    ZMediaGroup *made = ZPanelCommands::addGroup(ZSafeObjectRegistry::createGuid(), tr("文件夹"), target->groupType(),
                                                 target->guid(), target->childCount(), false, true);
    if (made)
        made->setAcceptTypes(target->acceptTypes());
    return made;
}

int ZMediaListContainer::insertTreeNode()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return 0;
    ZMediaGroup *in = nullptr;
    int index = 0;
    if (QTreeWidgetItem *folder = current->parent()) {
        auto *folderRow = dynamic_cast<ZMediaListItemWidget *>(folder);
        in = folderRow ? qobject_cast<ZMediaGroup *>(folderRow->mediaNode()) : nullptr;
        index = folder->indexOfChild(current);
    } else {
        in = m_group;
        index = m_tree->indexOfTopLevelItem(current);
    }
    if (!in)
        return 0;
    ZMediaGroup *made = ZPanelCommands::addGroup(ZSafeObjectRegistry::createGuid(), tr("文件夹"), in->groupType(),
                                                 in->guid(), index + 1, false, true);
    if (made)
        made->setAcceptTypes(in->acceptTypes());
    return 0;
}

void ZMediaListContainer::importFolder(const QString &path)
{
    ZMediaGroup *destination = nullptr;
    if (!m_tree->selectedItems().isEmpty() && m_tree->currentItem())
        destination = groupOfRow(m_tree->currentItem());
    if (!destination)
        destination = targetGroup();
    if (!destination)
        destination = m_group;
    if (destination)
        ZUserCallerImpl::instance()->importIntoMediaGroup(path, destination->guid());
}

void ZMediaListContainer::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    const int type = m_group ? m_group->groupType() : 0;
    if (auto *row = dynamic_cast<ZMediaListItemWidget *>(itemAtViewPoint(event->pos()))) {
        if (type != 128)
            showRowMenu(row, event->globalPos());
        return;
    }
    if (type == 16 || type == 128)
        return;
    m_contextMenu = zmediamenus::addMediaMenu(addMenuPanel());
    QPointer<ZDynamicMenu> menu = m_contextMenu;
    menu->showAt(event->globalPos());
    delete menu.data();
}

void ZMediaListContainer::showRowMenu(ZMediaListItemWidget *row, const QPoint &globalPos)
{
    QPointer<ZMediaDisplayWidget> guard(row);
    QPointer<ZDynamicMenu> menu = row->buildItemMenu(true);
    // A deletion started elsewhere while the menu is open ends the menu
    const QMetaObject::Connection closing = connect(row, &ZMediaDisplayWidget::willDelete, menu.data(), [menu] {
        if (menu) {
            menu->hide();
            menu->deleteLater();
        }
    });
    menu->showAt(globalPos);
    if (guard)
        disconnect(closing);
    if (menu)
        menu->deleteLater();
}

void ZMediaListContainer::closeContextMenu()
{
    if (m_contextMenu) {
        m_contextMenu->hide();
        m_contextMenu->deleteLater();
    }
}
