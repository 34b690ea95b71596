#include "surfaces/shell/widgets/zdeviceselectionwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zcheckboxlooks.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/core/znetdata.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zdeviceselection {

const char *const kWhite = "background:transparent; color : white;";
const char *const kRed = "background:transparent; color : red;";

QLabel *centredLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace zdeviceselection

ZDeviceSelectionWidget::ZDeviceSelectionWidget(int mode, bool preselect, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_mode(mode)
    , m_preselect(preselect)
{
    resize(748, 587);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFixedHeight(30);
    auto *top = new QHBoxLayout(frame);
    auto *title = new QLabel(tr("选择设备"), frame);
    title->setObjectName(QStringLiteral("label_2"));
    top->addWidget(title);
    top->addItem(new QSpacerItem(452, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_refresh = new ZUILIB::ZToolButton(frame);
    m_refresh->setObjectName(QStringLiteral("btnRefresh"));
    m_refresh->setFixedSize(20, 20);
    ZUILIB::setButtonImageWithLayout(
        m_refresh, ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_shuaxin_dis_nor_hot_pre.png")),
        ZUILIB::ImageDrawer(), ZUILIB::TextDrawer());
    top->addWidget(m_refresh);
    column->addWidget(frame);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels({QString(), tr("IP"), tr("名称"), tr("版本"), tr("状态")});
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    QHeaderView *header = m_table->horizontalHeader();
    header->setMinimumSectionSize(25);
    header->setDefaultSectionSize(150);
    header->setMinimumHeight(30);
    const int widths[] = {35, 120, 150, 150, 300};
    for (int i = 0; i < 5; ++i) {
        if (i < 4)
            header->setSectionResizeMode(i, QHeaderView::Fixed);
        m_table->setColumnWidth(i, widths[i]);
    }
    m_table->verticalHeader()->setMinimumSectionSize(30);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{alternate-background-color:#48494c; background:#2a2a2b; selection-background-color:rgb(34, 61, 93);"
        " color:rgb(238, 238, 238); selection-color:rgb(238, 238, 238); border:none;}"
        "QHeaderView::section{background:#48494c; color:rgb(238, 238, 238); border:none; min-height:25px;}"));
    column->addWidget(m_table);

    m_frame2 = new QFrame(this);
    m_frame2->setObjectName(QStringLiteral("frame_2"));
    m_frame2->setFixedHeight(30);
    auto *bottom = new QHBoxLayout(m_frame2);
    // The 30-pixel row holds the box whole: a layout's default margins squeezed it to a sliver
    bottom->setContentsMargins(0, 0, 0, 0);
    m_checkBox = new QCheckBox(tr("全选  已选中%1个").arg(0), m_frame2);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    ZUILIB::setCheckBoxLook(m_checkBox);
    bottom->addWidget(m_checkBox);
    bottom->addItem(new QSpacerItem(326, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(m_frame2);
    m_frame2->setVisible(!(mode & 0x16));
    setFixedWidth(755);

    m_filter = [mode](const QString &name) { return (ZSDNetwork::instance()->nodeData(name).role & ~mode) != 0; };
    connect(m_checkBox, &QCheckBox::stateChanged, this, &ZDeviceSelectionWidget::onSelctAllCheckChanged);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        m_table->setRowCount(0);
        refreshDeviceList();
    });
}

ZDeviceSelectionWidget::~ZDeviceSelectionWidget()
{
    m_table->clear();
}

QString ZDeviceSelectionWidget::statusText(int code)
{
    static const char *const texts[] = {"空闲", "已连接", "离线", "其他异常", "其他设备连接", "时钟未同步"};
    if (code < 0 || code > 5)
        return QString();
    return QCoreApplication::translate("ZDeviceSelectionWidget", texts[code]);
}

void ZDeviceSelectionWidget::refreshDeviceList()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    QStringList names = network->deviceNames(255);
    if (m_filter)
        names.erase(std::remove_if(names.begin(), names.end(), m_filter), names.end());
    if (m_mode & 6) {
        QStringList later;
        QStringList shown;
        for (const QString &name : qAsConst(names)) {
            const ZNetData node = network->nodeData(name);
            const QString address = node.address.toString();
            if (node.version.isEmpty()) {
                if (!shown.contains(address))
                    later << address;
            } else {
                addDeviceRow(name, node);
                shown << address;
            }
        }
        for (const QString &text : qAsConst(later)) {
            const ZNetData node = network->nodeData(text);
            if (!shown.contains(node.address.toString())) {
                addDeviceRow(text, node);
                shown << node.address.toString();
            }
        }
        if (!shown.isEmpty())
            m_table->setCurrentCell(0, 0);
    } else {
        for (const QString &name : qAsConst(names))
            addDeviceRow(name, network->nodeData(name));
    }
    updateSelectAllText();
}

int ZDeviceSelectionWidget::rowOf(const QString &name) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *item = m_table->item(row, 0);
        if (item && item->data(Qt::UserRole).toString() == name)
            return row;
    }
    return -1;
}

bool ZDeviceSelectionWidget::addDeviceRow(const QString &name, const ZNetData &node)
{
    if (rowOf(name) < 0) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto *item = new QTableWidgetItem;
        item->setData(Qt::UserRole, name);
        m_table->setItem(row, 0, item);
        if (m_mode == 8) {
            auto *cell = new QWidget;
            cell->setObjectName(QStringLiteral("w"));
            cell->setStyleSheet(QStringLiteral("QWidget#w{ background:transparent; }"));
            cell->setFixedWidth(35);
            auto *layout = new QHBoxLayout(cell);
            layout->setContentsMargins(5, 0, 0, 0);
            auto *check = new ZUILIB::ZToolButton(cell);
            check->setCheckable(true);
            check->setFixedWidth(30);
            static const QImage unchecked = ZUILIB::sharedImage(
                QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png"));
            static const QImage checked = ZUILIB::sharedImage(
                QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png"));
            ZUILIB::setIndicatorImages(check, unchecked, checked);
            layout->addWidget(check);
            if (m_preselect && ZSDNetwork::instance()->configuredConnections(m_mode).contains(name))
                check->setChecked(true);
            connect(check, &QPushButton::toggled, this, &ZDeviceSelectionWidget::checkBoxStateChanged);
            m_table->setCellWidget(row, 0, cell);
        }
        auto *addressItem = new QTableWidgetItem;
        addressItem->setSizeHint(QSize(40, addressItem->sizeHint().height()));
        m_table->setItem(row, 1, addressItem);
        m_table->setCellWidget(row, 1, zdeviceselection::centredLabel(node.address.toString()));
        m_table->setCellWidget(row, 2, zdeviceselection::centredLabel(node.name));
        m_table->setCellWidget(row, 3, zdeviceselection::centredLabel(node.program + QLatin1Char(' ') + node.version));
        QLabel *status = zdeviceselection::centredLabel(statusText(2));
        status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_table->setCellWidget(row, 4, status);
    }
    updateDeviceRow(name, node);
    return true;
}

QLabel *ZDeviceSelectionWidget::rowLabel(int row, int column) const
{
    return qobject_cast<QLabel *>(m_table->cellWidget(row, column));
}

void ZDeviceSelectionWidget::updateDeviceRow(const QString &name, const ZNetData &node)
{
    const int row = rowOf(name);
    if (row < 0)
        return;
    QList<QLabel *> labels;
    for (int column = 1; column <= 4; ++column) {
        QLabel *label = rowLabel(row, column);
        if (!label)
            return;
        labels << label;
    }
    for (QLabel *label : labels)
        label->setStyleSheet(QString::fromLatin1(zdeviceselection::kWhite));
    ZSDNetwork *network = ZSDNetwork::instance();
    if (node.version != network->ownData().version)
        labels[2]->setStyleSheet(QString::fromLatin1(zdeviceselection::kRed));
    bool related = false;
    for (int bit : {2, 4, 8, 16}) {
        if (related)
            break;
        if (m_mode & bit)
            related = network->isHeldByThisHost(name, bit);
    }
    QLabel *status = labels[3];
    if (related) {
        status->setText(statusText(network->connectionNames(m_mode).contains(name) ? 1 : 0));
        return;
    }
    if (network->isPresent(name)) {
        if (!(node.role & m_mode))
            status->setText(statusText(3));
        if (node.held) {
            const ZNetData holder = network->nodeData(node.holder);
            status->setText(QStringLiteral("%1 (%2)").arg(holder.name, holder.address.toString()));
        }
    } else {
        status->setText(statusText(2));
    }
    for (QLabel *label : labels)
        label->setStyleSheet(QString::fromLatin1(zdeviceselection::kRed));
}

ZUILIB::ZToolButton *ZDeviceSelectionWidget::rowButton(int row) const
{
    QWidget *cell = m_table->cellWidget(row, 0);
    return cell ? cell->findChild<ZUILIB::ZToolButton *>() : nullptr;
}

QStringList ZDeviceSelectionWidget::checkedNames() const
{
    QStringList names;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        ZUILIB::ZToolButton *check = rowButton(row);
        if (check && check->isChecked())
            names << m_table->item(row, 0)->data(Qt::UserRole).toString();
    }
    return names;
}

QString ZDeviceSelectionWidget::selectedAddress() const
{
    const int row = m_table->currentRow();
    QTableWidgetItem *item = row >= 0 ? m_table->item(row, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ZDeviceSelectionWidget::getParam(void *result)
{
    if (auto *names = static_cast<QStringList *>(result))
        names->append(checkedNames());
}

void ZDeviceSelectionWidget::setAllChecked(bool checked)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (ZUILIB::ZToolButton *check = rowButton(row))
            check->setChecked(checked);
    }
    updateSelectAllText();
}

void ZDeviceSelectionWidget::checkAll()
{
    setAllChecked(true);
}

void ZDeviceSelectionWidget::uncheckAll()
{
    setAllChecked(false);
}

int ZDeviceSelectionWidget::rowCount() const
{
    return m_table->rowCount();
}

void ZDeviceSelectionWidget::setRefreshVisible(bool visible)
{
    m_refresh->setVisible(visible);
}

QString ZDeviceSelectionWidget::cellText(int row, int column) const
{
    QLabel *label = rowLabel(row, column);
    return label ? label->text() : QString();
}

bool ZDeviceSelectionWidget::isCellRed(int row, int column) const
{
    QLabel *label = rowLabel(row, column);
    return label && label->styleSheet().contains(QLatin1String("red"));
}

void ZDeviceSelectionWidget::onSelctAllCheckChanged(int state)
{
    setAllChecked(state == Qt::Checked);
}

void ZDeviceSelectionWidget::checkBoxStateChanged()
{
    updateSelectAllText();
}

void ZDeviceSelectionWidget::updateSelectAllText()
{
    const int rows = m_table->rowCount();
    const int checked = checkedNames().size();
    const bool blocked = m_checkBox->blockSignals(true);
    m_checkBox->setText(tr("全选  已选中%1个").arg(checked));
    m_checkBox->setChecked(rows != 0 && rows == checked);
    m_checkBox->blockSignals(blocked);
}

std::pair<QStringList, bool> ZDeviceSelectionWidget::chooseDevices(int mode, const QString &title)
{
    auto *page = new ZDeviceSelectionWidget(mode, true);
    page->refreshDeviceList();
    ZFrameDialog dialog(title, page, ZFrameDialog::Ok | ZFrameDialog::Cancel);
    const int answer = execFrameFor(dialog, nullptr);
    ZSDNetwork *network = ZSDNetwork::instance();
    if (answer != ZFrameDialog::Ok)
        return {network->deviceNames(mode), false};
    const QStringList names = page->checkedNames();
    network->setConnections(mode, names);
    zmsg::post<ZMsg::ConnectionsConfigured>(nullptr);
    return {names, true};
}
