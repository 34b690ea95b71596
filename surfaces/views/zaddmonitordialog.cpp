#include "surfaces/views/zaddmonitordialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegExpValidator>
#include <QSessionManager>

#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/shell/widgets/zintvalidator.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/znetdata.h"
#include "model/stage/zscreendetector.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const char *const AddressPattern =
    "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])";

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

QLabel *fixedLabel(const QString &text, QWidget *parent, int width = 0)
{
    auto *label = new QLabel(text, parent);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

} // namespace

ZAddMonitorDialog::ZAddMonitorDialog(const QString &name, int maxWidth, int maxHeight, QWidget *parent)
    : ZDialogContentBase(parent)
{
    buildForm(maxWidth, maxHeight);
    m_nameEdit->setText(name);
    m_widthEdit->setText(QString::number(qMin(maxWidth, 1920)));
    m_heightEdit->setText(QString::number(qMin(maxHeight, 1080)));

    connect(m_list, &QListWidget::currentRowChanged, this, &ZAddMonitorDialog::onCurrentRowChanged);
    connect(m_find, &QAbstractButton::clicked, this, &ZAddMonitorDialog::find);
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &ZAddMonitorDialog::onNameEditFinished);
    ZScreenDetector *detector = ZScreenDetector::instance();
    if (detector && detector->metaObject()->indexOfSignal("screenCountChanged(int)") >= 0)
        connect(detector, SIGNAL(screenCountChanged(int)), this, SLOT(refresh()));
    connect(m_addressEdit, &QLineEdit::textChanged, this, &ZAddMonitorDialog::refresh);
    connect(m_local, &QAbstractButton::clicked, this, [this](bool checked) {
        applyLocalToggle(checked);
        refresh();
    });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &ZAddMonitorDialog::onCommitDataRequest);
    refresh();
}

void ZAddMonitorDialog::buildForm(int maxWidth, int maxHeight)
{
    m_rows = new QVBoxLayout(this);
    m_rows->setSpacing(10);
    m_rows->setContentsMargins(0, 0, 0, 0);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    nameRow->addWidget(fixedLabel(tr("名称："), this, 60));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setFixedWidth(205);
    m_nameEdit->setMaxLength(15);
    m_nameEdit->setTextMargins(6, 0, 0, 0);
    m_nameEdit->setToolTip(tr("显示口设备名称最多为15个字符"));
    nameRow->addWidget(m_nameEdit);
    m_local = new ZUILIB::ZToolButton(this);
    m_local->setText(tr("本地"));
    m_local->setFixedWidth(72);
    ZUILIB::setIndicatorImages(
        m_local, QImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png")),
        QImage(QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png")));
    m_local->setCheckable(true);
    m_local->setChecked(true);
    m_local->hide();
    nameRow->addWidget(m_local);
    nameRow->addStretch();
    m_rows->addLayout(nameRow);

    m_machineRow = new QWidget(this);
    auto *machineLayout = new QHBoxLayout(m_machineRow);
    machineLayout->setSpacing(10);
    machineLayout->setContentsMargins(0, 0, 0, 0);
    m_machineLabel = fixedLabel(tr("显示机：  "), m_machineRow);
    machineLayout->addWidget(m_machineLabel);
    m_addressEdit = new QLineEdit(m_machineRow);
    m_addressEdit->setFixedWidth(205);
    m_addressEdit->setValidator(new QRegExpValidator(QRegExp(QString::fromLatin1(AddressPattern)), m_addressEdit));
    machineLayout->addWidget(m_addressEdit);
    m_find = new ZUILIB::ZToolButton(m_machineRow);
    m_find->setText(tr("发现"));
    m_find->setFixedSize(72, 22);
    ZUILIB::setButtonImageFile(m_find, QStringLiteral(":/dialog/Resources/dialog/btn_dlianjie_dis_nor_hot_pre.png"));
    machineLayout->addWidget(m_find);
    machineLayout->addStretch();
    m_machineRow->hide();

    auto *listRow = new QHBoxLayout;
    listRow->setSpacing(10);
    auto *listLabelColumn = new QVBoxLayout;
    listLabelColumn->addWidget(fixedLabel(tr("显卡输出："), this, 60));
    listLabelColumn->addStretch();
    listRow->addLayout(listLabelColumn);
    m_list = new QListWidget(this);
    m_list->setFixedHeight(180);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget{\t\tbackground-color:#0B0B0B;border:1px solid #48494c;outline:0px;} \t\tQListView::item:hover{background: "
        "#223d5d;border: 0px solid #191e2a;} \t\tQListView::item:selected:active{background: #223d5d;color:white;border: "
        "0px solid #191e2a;}\t\tQListView::item:selected:!active{background: #223d5d;color:white;border: 0px solid "
        "#191e2a;}"));
    m_list->viewport()->installEventFilter(makeStripedBackgroundFilter(30, m_list));
    listRow->addWidget(m_list);
    m_rows->addLayout(listRow);

    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(10);
    sizeRow->addWidget(fixedLabel(tr("显示尺寸："), this, 60));
    sizeRow->addWidget(fixedLabel(tr("W"), this));
    m_widthEdit = new QLineEdit(this);
    m_widthEdit->setFixedWidth(86);
    m_widthEdit->setAlignment(Qt::AlignCenter);
    m_widthEdit->setValidator(new ZUILIB::ZIntValidator(0, maxWidth, m_widthEdit));
    m_widthEdit->setToolTip(tr("最大宽度为：%1").arg(maxWidth));
    sizeRow->addWidget(m_widthEdit);
    sizeRow->addWidget(fixedLabel(tr("H"), this));
    m_heightEdit = new QLineEdit(this);
    m_heightEdit->setFixedWidth(86);
    m_heightEdit->setAlignment(Qt::AlignCenter);
    m_heightEdit->setValidator(new ZUILIB::ZIntValidator(0, maxHeight, m_heightEdit));
    m_heightEdit->setToolTip(tr("最大高度为：%1").arg(maxHeight));
    sizeRow->addWidget(m_heightEdit);
    sizeRow->addStretch();
    m_rows->addLayout(sizeRow);
    resize(450, 205);
}

void ZAddMonitorDialog::getFixedSize(int &width, int &height)
{
    width = 450;
    height = 205;
}

void ZAddMonitorDialog::applyLocalToggle(bool checked)
{
    m_machineLabel->setVisible(!checked);
    m_addressEdit->setVisible(!checked);
    m_find->setVisible(!checked);
    m_rows->removeWidget(m_machineRow);
    if (!checked)
        m_rows->insertWidget(1, m_machineRow);
    m_machineRow->setVisible(!checked);
}

void ZAddMonitorDialog::setLocal(bool local)
{
    m_local->setChecked(local);
    applyLocalToggle(local);
    refresh();
}

void ZAddMonitorDialog::setParam(void *param)
{
    m_editor = static_cast<ZMonitorEditWidget *>(param);
    m_names = m_editor ? m_editor->itemNames(false) : QStringList();
}

void ZAddMonitorDialog::refresh()
{
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_outputs.clear();
    ZMonitorManager *manager = MonitorManagerGetter();
    if (manager)
        m_outputs = m_local->isChecked() ? manager->displayOutputs() : manager->remoteMonitorsOf(m_addressEdit->text());
    auto *none = new QListWidgetItem(tr("无"), m_list);
    none->setData(Qt::UserRole, -1);
    none->setSizeHint(QSize(m_list->width(), 30));
    m_list->setCurrentRow(0);
    for (int i = 0; i < m_outputs.size(); ++i) {
        const st_MonitorInfoStru &output = m_outputs.at(i);
        QStringList parts{QString::number(i + 1)};
        if (output.omni >= 0)
            parts << output.name;
        QString size = numberText(output.width) + QLatin1Char('*') + numberText(output.height);
        if (output.iBindPort != -1)
            size += tr("-已绑定");
        parts << size;
        if (i == 0)
            parts << tr("主屏,不推荐");
        auto *row = new QListWidgetItem(parts.join(QLatin1Char(',')), m_list);
        row->setData(Qt::UserRole, output.omni);
        row->setSizeHint(QSize(m_list->width(), 30));
    }
}

void ZAddMonitorDialog::onCurrentRowChanged(int row)
{
    if (row == 0) {
        m_widthEdit->setText(QStringLiteral("1920"));
        m_heightEdit->setText(QStringLiteral("1080"));
    } else if (row >= 1 && row <= m_outputs.size()) {
        m_widthEdit->setText(numberText(m_outputs.at(row - 1).width));
        m_heightEdit->setText(numberText(m_outputs.at(row - 1).height));
    }
}

QString ZAddMonitorDialog::nextName() const
{
    return m_editor ? m_editor->nextOutputName() : QString();
}

void ZAddMonitorDialog::onNameEditFinished()
{
    const QString name = m_nameEdit->text();
    if (name.isEmpty()) {
        ZTipDlg::warning(this, tr("添加显示口"), tr("显示口名称不能为空"), ZFrameDialog::Ok);
        m_nameEdit->setText(nextName());
    } else if (m_names.contains(name)) {
        ZTipDlg::warning(this, tr("添加显示口"), tr("显示口名称重复"), ZFrameDialog::Ok);
        m_nameEdit->setText(nextName());
    }
}

void ZAddMonitorDialog::find()
{
    const QString address = chooseDisplayMachine(18, tr("发现显示计算机"), this);
    if (address.isEmpty())
        return;
    m_addressEdit->setText(address);
    refresh();
}

bool ZAddMonitorDialog::hidesDevice(const QString &connectionName)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    const ZNetData node = network->nodeData(connectionName);
    if (node.role == 16)
        return false;
    if (node.role == 2)
        return !(network->role() == 1 && node.holder.contains(network->ownData().address.toString()));
    return true;
}

QString ZAddMonitorDialog::chooseDisplayMachine(int kinds, const QString &title, QWidget *parent)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network || !network->isValid())
        return QString();
    auto *page = new ZDeviceSelectionWidget(kinds, false);
    page->setDeviceFilter(&ZAddMonitorDialog::hidesDevice);
    page->refreshDeviceList();
    page->setRefreshVisible(true);
    ZFrameDialog dialog(title, page, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), parent);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return QString();
    return page->selectedAddress().trimmed().section(QLatin1Char(':'), 0, 0);
}

void ZAddMonitorDialog::getParam(void *result)
{
    auto *record = static_cast<st_MonitorInfoStru *>(result);
    if (!record)
        return;
    record->name = m_nameEdit->text();
    record->width = float(m_widthEdit->text().toInt());
    record->height = float(m_heightEdit->text().toInt());
    const int row = qMax(0, m_list->currentRow());
    record->iBindPort = row - 1;
    const QListWidgetItem *item = m_list->item(row);
    record->omni = item ? item->data(Qt::UserRole).toInt() : -1;
    const bool local = m_local->isChecked();
    record->address = local ? QStringLiteral("127.0.0.1") : m_addressEdit->text();
    if (ZSDNetwork *network = ZSDNetwork::instance())
        record->userName = network->nodeData(record->address).name;
    ZMonitorManager *manager = MonitorManagerGetter();
    if (!manager)
        return;
    if (local) {
        const QVector<st_DisplayOutputStru> table = manager->displayOutputRecords();
        if (record->iBindPort >= 0 && record->iBindPort < table.size()) {
            record->originalrect = table.at(record->iBindPort).desktopRect();
            record->edid = table.at(record->iBindPort).deviceText;
        }
    } else {
        const QList<st_MonitorInfoStru> remote = manager->remoteMonitorsOf(record->address);
        if (record->iBindPort >= 0 && record->iBindPort < remote.size()) {
            record->originalrect = remote.at(record->iBindPort).originalrect;
            record->edid = remote.at(record->iBindPort).edid;
        }
    }
}

void ZAddMonitorDialog::onCommitDataRequest(QSessionManager &manager)
{
    // Answered at once, never cancelled; otherwise the default handling.
    if (letsLogOffThrough())
        manager.release();
}

bool ZAddMonitorDialog::letsLogOffThrough() const
{
    return isVisible() && ZConfiger::instance()->getConfigBool(QStringLiteral("Unattended"));
}
