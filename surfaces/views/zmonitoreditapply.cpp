// The screen editor's apply step (monitor commands) and its output binding panel.

#include "surfaces/views/zmonitoreditwidget.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>

#include "drivers/devices/omnimanager.h"
#include "surfaces/views/zaddmonitordialog.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitoritem.h"
#include "surfaces/views/zmonitorlabel.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/znetworkadatper.h"
#include "base/toolkit/uilib/zorderlistwidget.h"
#include "base/core/zpointrect.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {

// Destination, size and angle of the item's rects into the record.
void takeRectGeometry(const st_MonitorEditItem &item, st_MonitorInfoStru &record)
{
    if (item.mapRect)
        record.posInSrceenMangeDlg = item.mapRect->dstRect();
    if (item.layoutRect) {
        record.position = item.layoutRect->dstRect();
        float width = 0;
        float height = 0;
        pointRectSize(record.position, &width, &height);
        record.width = width;
        record.height = height;
        record.angle = item.layoutRect->angle();
    }
}

} // namespace

void ZMonitorEditWidget::onApply()
{
    getParam(reinterpret_cast<void *>(quintptr(1)));
}

void ZMonitorEditWidget::getParam(void *apply)
{
    if (!apply) {
        if (ZDeforMergeManager *blend = DeforMergeManagerGetter()) {
            // Taken out of the map first: a page leaves the map as it goes
            const QList<QPointer<QObject>> pages = blend->getPageMap().values();
            blend->getPageMap().clear();
            for (const QPointer<QObject> &page : pages)
                delete page.data();
        }
    }
    QList<std::shared_ptr<st_MonitorEditItem>> work = m_items.values();
    if (work.isEmpty())
        return;
    auto isScreen = [](const std::shared_ptr<st_MonitorEditItem> &item) {
        return item->monitor && item->monitor->isScreen();
    };
    // Screens first, removed items first within each kind, id order kept.
    std::stable_sort(work.begin(), work.end(), [&](const auto &a, const auto &b) {
        const int rankA = (isScreen(a) ? 0 : 2) + (a->state == st_MonitorEditItem::Removed ? 0 : 1);
        const int rankB = (isScreen(b) ? 0 : 2) + (b->state == st_MonitorEditItem::Removed ? 0 : 1);
        return rankA < rankB;
    });

    QStringList layers;
    for (int row = 0; row < ui.listWidget_screen->count(); ++row) {
        st_MonitorEditItem *item = itemOfId(ui.listWidget_screen->item(row)->data(Qt::UserRole).toInt());
        if (item && item->monitor)
            layers.prepend(item->monitor->guid());
    }

    for (const auto &item : qAsConst(work)) {
        if (item->state == st_MonitorEditItem::Removed) {
            if (item->monitor && ZSafeObjectRegistry::instance()->isAlive(item->monitor))
                ZMonitorCommands::runRemoveMonitorCommand(item->monitor->guid(), true);
            m_items.remove(item->id);
            continue;
        }
        if (!item->monitor)
            continue;
        if (item->state == st_MonitorEditItem::Added) {
            st_MonitorInfoStru record = item->info;
            takeRectGeometry(*item, record);
            const QString guid = ZSafeObjectRegistry::createGuid();
            record.guid = guid;
            const bool screen = item->monitor->isScreen();
            const QString detachedGuid = item->monitor->guid();
            ZMonitorItem *made = nullptr;
            if (screen) {
                made = ZMonitorCommands::runAddScreenCommand(guid, record, true).value<ZMonitorItem *>();
                const int at = layers.indexOf(detachedGuid);
                // A failed AddScreen leaves no GUID in the layer list.
                if (at >= 0) {
                    if (made)
                        layers[at] = made->guid();
                    else
                        layers.removeAt(at);
                }
            } else {
                made = ZMonitorCommands::runAddMonitorCommand(guid, record, false, true).value<ZMonitorItem *>();
            }
            for (ZMonitorLabel *label : qAsConst(m_labels)) {
                if (label->userObject() == item->monitor)
                    label->setUserObject(made);
            }
            delete item->monitor;
            item->monitor = made;
            // The object is the manager's now, never the editor's to delete (also after Ok).
            if (made)
                item->state = st_MonitorEditItem::Loaded;
            if (apply && made)
                item->info = made->getInfo();
            continue;
        }
        // Loaded: the live record changes through Modify only, which carries a copy.
        const st_MonitorInfoStru &live = item->monitor->getInfo();
        item->info.deformation = live.deformation;
        item->info.merge = live.merge;
        item->info.spcialShaped = live.spcialShaped;
        st_MonitorInfoStru record = item->info;
        record.guid = live.guid;
        takeRectGeometry(*item, record);
        ZMonitorCommands::runModifyMonitorCommand(record.guid, record, true);
    }
    registerDisplayHosts();
    ZMonitorCommands::runUpdateScreenLayerCommand(layers);
    if (apply) {
        refreshOutputList();
        if (ZMonitorManager *manager = MonitorManagerGetter())
            manager->refreshOutputs();
    }
}

void ZMonitorEditWidget::registerDisplayHosts()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network || !network->isValid())
        return;
    QStringList hosts;
    for (const auto &item : qAsConst(m_items)) {
        if (!item->monitor || item->state == st_MonitorEditItem::Removed)
            continue;
        const QString address = item->monitor->getInfo().address;
        const ZNetData data = network->nodeData(address);
        QHostAddress parsed;
        if (!address.isEmpty() && network->role() == 2 && data.role == 16 && parsed.setAddress(address))
            hosts << address;
    }
    network->setConnections(16, hosts);
}

void ZMonitorEditWidget::showMapPanel(st_MonitorEditItem *item)
{
    const QSignalBlocker panelBlocker(ui.frame_leftPanel);
    const bool enabled = item && item->monitor && item->mapRect && item->mapRect->isVisible();
    ui.frame_10->setEnabled(enabled);
    ui.lineEdit_name->setEnabled(enabled);
    ui.chkLocal->setEnabled(enabled);
    if (!item)
        return;
    {
        const QSignalBlocker blocker(ui.lineEdit_name);
        ui.lineEdit_name->setText(item->info.name);
    }
    if (item->monitor && item->monitor->isScreen()) {
        ui.chkLocal->hide();
        ui.frame_msMap_Display->hide();
        ui.frame_Correct->show();
        ui.frame_displayOutPut->hide();
        {
            const QSignalBlocker blocker(ui.cmb_Correct);
            ui.cmb_Correct->setCurrentIndex(item->info.transform);
        }
        ui.btn_Correct->setVisible(item->info.transform == 2 || item->info.transform == 3);
        return;
    }
    const bool remote = !isLocalAddress(item->info.address);
    {
        const QSignalBlocker blocker(ui.chkLocal);
        ui.chkLocal->setChecked(!remote);
        ui.frame_msMap_Display->setVisible(remote);
        if (remote) {
            const QSignalBlocker ipBlocker(ui.lineEdit_ip);
            ui.lineEdit_ip->setText(item->info.address);
        }
        ui.chkLocal->show();
    }
    ui.comboBox_SplicingMode->show();
    ui.comboBox_SplicingMode->setCurrentIndex(item->info.splicing);
    ui.frame_Correct->hide();
    ui.frame_displayOutPut->show();
    refreshOutputList();
    const QSignalBlocker blocker(ui.comboBox_output);
    const int row = item->info.iBindPort + 1;
    ui.comboBox_output->setCurrentIndex(row >= 0 && row < ui.comboBox_output->count() ? row : 0);
}

void ZMonitorEditWidget::refreshOutputList()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item || !item->monitor)
        return;
    const QSignalBlocker blocker(ui.comboBox_output);
    ui.comboBox_output->clear();
    const QString host = item->info.address;
    QList<st_MonitorInfoStru> outputs;
    if (ZMonitorManager *manager = MonitorManagerGetter())
        outputs = isLocalAddress(host) ? manager->displayOutputs() : manager->remoteMonitorsOf(host);
    ui.comboBox_output->addItem(tr("无"), QVariantList{-1, QString(), -1});
    for (int i = 0; i < outputs.size(); ++i) {
        const st_MonitorInfoStru &output = outputs.at(i);
        QStringList parts{QString::number(i + 1)};
        if (output.omni >= 0)
            parts << output.guid;
        QString size = QString::number(output.width, 'g', 6) + QLatin1Char('*') + QString::number(output.height, 'g', 6);
        if (output.iBindPort >= 0)
            size += tr("-已绑定");
        parts << size;
        if (i == 0)
            parts << tr("主屏,不推荐");
        ui.comboBox_output->addItem(parts.join(QLatin1Char(',')), QVariantList{i, output.edid, output.omni});
    }
    int row = 0;
    if (!item->monitor->isScreen()) {
        row = item->info.iBindPort + 1;
        if (row < 0 || row >= ui.comboBox_output->count())
            row = 0;
    }
    ui.comboBox_output->setCurrentIndex(row);
}

void ZMonitorEditWidget::updateOmniGrid(st_MonitorEditItem *item)
{
    if (!item || !item->mapRect || item->info.iBindPort < 0 || item->info.omni < 0)
        return;
    item->mapRect->clearGrid();
    const int width = int(item->info.width);
    const int height = int(item->info.height);
    OmniManager *omni = OmniManager::instance();
    if (!omni || width <= 0 || height <= 0)
        return;
    for (const OmniRegion &region : omni->splitRegions(QSize(width, height))) {
        st_RenderRectGridItem grid;
        grid.x = float(region.rect.left() / width);
        grid.y = float(region.rect.top() / height);
        grid.w = float(region.rect.width() / width);
        grid.h = float(region.rect.height() / height);
        grid.text = item->info.omni > 0 ? QStringLiteral("DVI%1-%2").arg(item->info.omni).arg(region.name)
                                        : QStringLiteral("DVI-%1").arg(region.name);
        item->mapRect->addGrid(grid);
    }
}

void ZMonitorEditWidget::chooseDisplayHost()
{
    const int role = ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    const QString address = ZAddMonitorDialog::chooseDisplayMachine(role == 1 ? 18 : 16, tr("显示端"), this);
    if (address.isEmpty())
        return;
    // The edit's change runs onDisplayHostEdited
    ui.lineEdit_ip->setText(address);
    refreshOutputList();
}

void ZMonitorEditWidget::onLocalToggled(bool checked)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (st_MonitorEditItem *item = m_currentItem) {
        item->info.address = checked ? QString() : ui.lineEdit_ip->text();
        if (network)
            item->info.userName = checked ? network->ownData().name
                                          : network->nodeData(item->info.address).name;
    }
    ui.frame_msMap_Display->setVisible(ui.chkLocal->isVisible() && !ui.chkLocal->isChecked());
    refreshOutputList();
    onCurrentOututChanged(ui.comboBox_output->currentIndex());
}

void ZMonitorEditWidget::onDisplayHostEdited()
{
    st_MonitorEditItem *item = m_currentItem;
    if (!item)
        return;
    item->info.address = ui.chkLocal->isChecked() ? QString() : ui.lineEdit_ip->text();
    ZSDNetwork *network = ZSDNetwork::instance();
    item->info.userName = network ? network->nodeData(item->info.address).name : QString();
    refreshOutputList();
    onCurrentOututChanged(ui.comboBox_output->currentIndex());
}
