#include "surfaces/views/zhostcustomstatuswidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/znetworkadatper.h"
#include "model/stage/zpushstreammanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/zutility.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zhoststatus {
const char kFooter[] = ":/footer/Resources/footer/";

QString footer(const QString &name)
{
    return QString::fromLatin1(kFooter) + name;
}

QFrame *frame(QWidget *parent, const char *name, const char *layoutName, int spacing, int right, QHBoxLayout **layout)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameShape(QFrame::StyledPanel);
    *layout = new QHBoxLayout(box);
    (*layout)->setObjectName(QString::fromLatin1(layoutName));
    (*layout)->setSpacing(spacing);
    (*layout)->setContentsMargins(0, 0, right, 0);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *made = new QLabel(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

QString nodeText(const QString &format, const ZNetData &node)
{
    return format.arg(node.name, node.address.toString());
}

} // namespace zhoststatus

ZHostCustomStatusWidget::ZHostCustomStatusWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    buildForm();
    for (int id : {ZMsg::ConnectionsConfigured, ZMsg::NetworkConnectionsChanged, ZMsg::NodeFound,
                   ZMsg::NodeLost, ZMsg::NodeChanged, ZMsg::ConnectionChanged, ZMsg::ClockSynced,
                   ZMsg::PushStateChanged})
        ZMsgEngine::instance()->subscribe(this, id);
    initView();
    refreshSlaveIcons();
    refreshRoleView();
    refreshPushState();
    for (QFrame *box : {m_ui->frame_cloud, m_ui->frame_pushStream, m_ui->frame_backup, m_ui->frame_host,
                        m_ui->frame_custom, m_ui->frame_setting})
        box->installEventFilter(this);
    // A new equipment name shows at once (queued: the network takes it after the setting)
    connect(
        ZConfiger::instance(), &ZConfiger::configChanged, this,
        [this](const QStringList &keys) {
            if (keys.contains(QStringLiteral("EquipmentName")))
                refreshRoleView();
        },
        Qt::QueuedConnection);
}

bool ZHostCustomStatusWidget::showsSomething(const QFrame *box)
{
    for (const QWidget *child : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(box))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(child)) {
            if (!label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
                return true;
        } else if (qobject_cast<const ZUILIB::ZToolButton *>(child)) {
            return true;
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(child)) {
            if (!button->icon().isNull() || !button->text().isEmpty())
                return true;
        } else {
            return true;
        }
    }
    return false;
}

bool ZHostCustomStatusWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A frame with nothing to show draws no empty box in the bar
    if (event->type() == QEvent::Paint) {
        if (auto *box = qobject_cast<QFrame *>(watched); box && !showsSomething(box))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

ZHostCustomStatusWidget::~ZHostCustomStatusWidget()
{
    ZMsgEngine::instance()->removeReceiver(this);
    delete m_ui;
}

void ZHostCustomStatusWidget::buildForm()
{
    using namespace zhoststatus;
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZHostCustomStatusWidget"));
    resize(838, 28);
    setFixedHeight(28);
    auto *row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout_5"));
    row->setSpacing(6);
    row->setContentsMargins(10, 0, 0, 0);
    QHBoxLayout *inner = nullptr;

    ui.frame_cloud = frame(this, "frame_cloud", "horizontalLayout_7", 6, 0, &inner);
    ui.label_cloudPlatform = label(ui.frame_cloud, "label_cloudPlatform");
    inner->addWidget(ui.label_cloudPlatform);
    row->addWidget(ui.frame_cloud);

    ui.frame_pushStream = frame(this, "frame_pushStream", "horizontalLayout_6", 0, 16, &inner);
    ui.label_pushState = label(ui.frame_pushStream, "label_pushState");
    inner->addWidget(ui.label_pushState);
    row->addWidget(ui.frame_pushStream);

    ui.frame_backup = frame(this, "frame_backup", "horizontalLayout_4", 0, 0, &inner);
    ui.pushButton_hostBackup = new QPushButton(ui.frame_backup);
    ui.pushButton_hostBackup->setObjectName(QStringLiteral("pushButton_hostBackup"));
    ui.pushButton_hostBackup->setFixedSize(19, 18);
    ui.pushButton_hostBackup->setIconSize(QSize(19, 18));
    // No picture and no text: the bare button draws nothing of its own
    ui.pushButton_hostBackup->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    inner->addWidget(ui.pushButton_hostBackup);
    ui.label_backupInfo = label(ui.frame_backup, "label_backupInfo");
    inner->addWidget(ui.label_backupInfo);
    row->addWidget(ui.frame_backup);

    ui.frame_host = frame(this, "frame_host", "horizontalLayout", 16, 16, &inner);
    ui.frame_host->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    ui.pushButton_host = new ZUILIB::ZToolButton(ui.frame_host);
    ui.pushButton_host->setObjectName(QStringLiteral("pushButton_host"));
    ui.pushButton_host->setFixedSize(24, 18);
    inner->addWidget(ui.pushButton_host);
    ui.horizontalLayout_customList = new QHBoxLayout;
    ui.horizontalLayout_customList->setObjectName(QStringLiteral("horizontalLayout_customList"));
    ui.horizontalLayout_customList->setSpacing(12);
    ui.horizontalLayout_customList->setContentsMargins(0, 0, 0, 0);
    inner->addLayout(ui.horizontalLayout_customList);
    row->addWidget(ui.frame_host);

    ui.frame_custom = frame(this, "frame_custom", "horizontalLayout_2", 10, 16, &inner);
    ui.label_custom = label(ui.frame_custom, "label_custom", tr("无主端"));
    inner->addWidget(ui.label_custom);
    ui.pushButton_custom = new QPushButton(ui.frame_custom);
    ui.pushButton_custom->setObjectName(QStringLiteral("pushButton_custom"));
    ui.pushButton_custom->setFixedSize(19, 18);
    ui.pushButton_custom->setIconSize(QSize(19, 18));
    inner->addWidget(ui.pushButton_custom);
    row->addWidget(ui.frame_custom);

    ui.frame_setting = frame(this, "frame_setting", "horizontalLayout_3", 0, 30, &inner);
    ui.pushButton_setting = new ZUILIB::ZToolButton(ui.frame_setting);
    ui.pushButton_setting->setObjectName(QStringLiteral("pushButton_setting"));
    ui.pushButton_setting->setFixedSize(17, 16);
    ui.pushButton_setting->hide();
    inner->addWidget(ui.pushButton_setting);
    row->addWidget(ui.frame_setting);

    ui.label_masterInfo = label(this, "label_masterInfo", tr("本机:(127.0.0.1)"));
    ui.label_masterInfo->setAlignment(Qt::AlignCenter);
    row->addWidget(ui.label_masterInfo);
}

QString ZHostCustomStatusWidget::slaveIconName(bool connected, bool synchronised)
{
    if (!connected)
        return QStringLiteral("icon_cong_error.png");
    return synchronised ? QStringLiteral("icon_cong_nor.png") : QStringLiteral("icon_cong_shiyibu.png");
}

void ZHostCustomStatusWidget::initView()
{
    using zhoststatus::footer;
    Ui &ui = *m_ui;
    const QString name = truncateText(
        ZSDNetwork::shownName(ZConfiger::instance()->getConfigString(QStringLiteral("EquipmentName"))), 20);
    ui.label_masterInfo->setText(tr("本机名称:%1 (%2)").arg(name, ZNetworkAdatper::instance()->localAddress()));
    ZUILIB::setButtonImageFile(ui.pushButton_host, footer(QStringLiteral("btn_zhuduan_dis_nor_hot_press.png")));
    ui.pushButton_host->setToolTip(tr("从端管理"));
    ui.pushButton_setting->setToolTip(tr("连接设置"));
    ZUILIB::setButtonImageFile(ui.pushButton_setting, footer(QStringLiteral("btn_set_dis_nor_hot_press.png")));
    ui.pushButton_custom->setToolTip(tr("无主端连接"));
    ui.pushButton_custom->setStyleSheet(QStringLiteral("background:transparent;"));
    ui.pushButton_custom->setIcon(QIcon(footer(QStringLiteral("icon_linjie_error.png"))));
    connect(ui.pushButton_host, &QAbstractButton::clicked, this, &ZHostCustomStatusWidget::onCustomManagePushButtonClicked,
            Qt::UniqueConnection);
    connect(ui.pushButton_setting, &QAbstractButton::clicked, this, &ZHostCustomStatusWidget::onSettingConnectClicked,
            Qt::UniqueConnection);
    ui.pushButton_setting->hide();
    ui.label_cloudPlatform->hide();
    refreshSlaveIcons();
    refreshRoleView();
}

void ZHostCustomStatusWidget::refreshSlaveIcons()
{
    Ui &ui = *m_ui;
    qDeleteAll(m_slaveIcons);
    m_slaveIcons.clear();
    while (QLayoutItem *item = ui.horizontalLayout_customList->takeAt(0))
        delete item;
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isRelationEnabled(8))
        return;
    for (const QString &name : network->configuredConnections(8)) {
        auto *icon = new QLabel(ui.frame_host);
        icon->resize(21, 16);
        const bool connected = network->isConnected(name, 8);
        icon->setPixmap(QPixmap(zhoststatus::footer(slaveIconName(connected, m_syncedHosts.contains(name)))));
        icon->setToolTip(zhoststatus::nodeText(tr("名称:%1 (%2)"), network->nodeData(name)));
        icon->setWhatsThis(name);
        m_slaveIcons.append(icon);
        ui.horizontalLayout_customList->addWidget(icon);
    }
}

void ZHostCustomStatusWidget::refreshRoleView()
{
    using zhoststatus::footer;
    using zhoststatus::nodeText;
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    Ui &ui = *m_ui;
    const int role = network->role();
    if (role == 1) {
        ui.frame_custom->hide();
        ui.frame_host->hide();
        ui.frame_backup->show();
        const QStringList configured = network->configuredConnections(2);
        const QStringList connected = network->connectionNames(2);
        if (configured.isEmpty()) {
            ui.label_backupInfo->setStyleSheet(QStringLiteral("color: white"));
            ui.label_backupInfo->setText(tr("无受控端连接"));
        } else {
            const QString name = connected.isEmpty() ? configured.first() : connected.first();
            ui.label_backupInfo->setStyleSheet(connected.isEmpty() ? QStringLiteral("color: red") : QStringLiteral("color: white"));
            ui.label_backupInfo->setText(nodeText(tr("受控端:%1(%2)"), network->nodeData(name)));
        }
    } else if (role == 2) {
        ui.frame_host->show();
        ui.frame_backup->setVisible(network->isRelationEnabled(4));
        const QStringList configured = network->configuredConnections(4);
        const QStringList connected = network->connectionNames(4);
        if (configured.isEmpty()) {
            ui.label_backupInfo->setStyleSheet(QStringLiteral("color: white"));
            ui.label_backupInfo->setText(tr("无备端"));
        } else {
            const QString name = connected.isEmpty() ? configured.first() : connected.first();
            QString style = QStringLiteral("color: red");
            if (!connected.isEmpty())
                style = m_syncedHosts.contains(name) ? QStringLiteral("color: white") : QStringLiteral("color: yellow");
            ui.label_backupInfo->setStyleSheet(style);
            ui.label_backupInfo->setText(nodeText(tr("备端:%1(%2)"), network->nodeData(name)));
        }
        const QStringList controls = network->connectionNames(1);
        ui.label_custom->setVisible(!controls.isEmpty());
        ui.pushButton_custom->setVisible(!controls.isEmpty());
        if (controls.isEmpty()) {
            ui.pushButton_custom->setToolTip(tr("无控制端连接"));
            ui.label_custom->setText(tr("无控制端连接"));
            ui.pushButton_custom->setIcon(QIcon(footer(QStringLiteral("icon_linjie_error.png"))));
        } else {
            const QString text = nodeText(tr("控制端:%1(%2) "), network->nodeData(controls.first()));
            ui.pushButton_custom->setToolTip(text);
            ui.label_custom->setText(text);
            ui.pushButton_custom->setIcon(QIcon(footer(QStringLiteral("icon_linjie_nor.png"))));
        }
    } else if (role == 4) {
        ui.frame_custom->hide();
        ui.frame_host->hide();
        ui.frame_backup->show();
        const QStringList masters = network->connectionNames(2);
        ui.label_backupInfo->setStyleSheet(QStringLiteral("color: white"));
        ui.label_backupInfo->setText(masters.isEmpty() ? tr("无主端连接")
                                                       : nodeText(tr("主端:%1(%2)"), network->nodeData(masters.first())));
    } else if (role == 8) {
        ui.frame_host->hide();
        ui.frame_custom->show();
        ui.frame_backup->hide();
        ui.label_custom->show();
        ui.pushButton_custom->show();
        const QStringList masters = network->connectionNames(2);
        if (masters.isEmpty()) {
            ui.pushButton_custom->setToolTip(tr("无主端连接"));
            ui.label_custom->setText(tr("无主端"));
            ui.pushButton_custom->setIcon(QIcon(footer(QStringLiteral("icon_linjie_error.png"))));
        } else {
            const QString text = nodeText(tr("主端:%1(%2) "), network->nodeData(masters.first()));
            ui.pushButton_custom->setToolTip(text);
            ui.label_custom->setText(text);
            ui.pushButton_custom->setIcon(QIcon(footer(QStringLiteral("icon_linjie_nor.png"))));
        }
    }
    // Without an equipment name this host goes by the machine's name
    ZNetData own = network->ownData();
    own.name = ZSDNetwork::shownName(own.name);
    ui.label_masterInfo->setText(nodeText(tr("本机:%1 (%2)"), own));
}

void ZHostCustomStatusWidget::refreshPushState()
{
    Ui &ui = *m_ui;
    ZPushStreamManager *pushes = ZMonitorManager::instance()->pushStreamManager();
    const int state = pushes ? int(pushes->state()) : 0;
    ui.frame_pushStream->setVisible(state != 0);
    switch (state) {
    case 3:
        ui.label_pushState->setText(tr("启动失败"));
        ui.label_pushState->setStyleSheet(QStringLiteral("color:#ec3535"));
        break;
    case 4:
        ui.label_pushState->setText(tr("重连中"));
        ui.label_pushState->setStyleSheet(QStringLiteral("color:white"));
        break;
    case 5:
    case 6:
        ui.label_pushState->setText(tr("推流中"));
        ui.label_pushState->setStyleSheet(QStringLiteral("color:#00ffd3"));
        break;
    case 7:
        ui.label_pushState->setText(tr("推流失败"));
        ui.label_pushState->setStyleSheet(QStringLiteral("color:#ec3535"));
        break;
    default:
        break;
    }
}

void ZHostCustomStatusWidget::onCustomManagePushButtonClicked()
{
    zmsg::post<ZMsg::OpenSlaveManagement>(nullptr);
}

void ZHostCustomStatusWidget::onSettingConnectClicked()
{
    zmsg::post<ZMsg::OpenConnectionSettings>(nullptr);
}

void ZHostCustomStatusWidget::forgetSynced(const QString &name)
{
    m_syncedHosts.removeOne(name);
}

void ZHostCustomStatusWidget::customEvent(QEvent *event)
{
    const int id = int(event->type());
    switch (id) {
    case ZMsg::ClockSynced: {
        const QString name = zmsg::read<ZMsg::ClockSynced>(event).value_or(QString());
        if (!name.isEmpty())
            m_syncedHosts.append(name);
        refreshSlaveIcons();
        refreshRoleView();
        break;
    }
    case ZMsg::ConnectionsConfigured:
        refreshSlaveIcons();
        break;
    case ZMsg::NetworkConnectionsChanged:
        refreshRoleView();
        break;
    case ZMsg::ConnectionChanged:
        if (!ZSDNetwork::instance()->isValid())
            break;
        if (const auto change = zmsg::read<ZMsg::ConnectionChanged>(event))
            forgetSynced(std::get<0>(*change));
        refreshSlaveIcons();
        refreshRoleView();
        break;
    case ZMsg::NodeFound:
    case ZMsg::NodeLost: {
        // The node's record and its connection name
        const auto node = id == ZMsg::NodeFound ? zmsg::read<ZMsg::NodeFound>(event) : zmsg::read<ZMsg::NodeLost>(event);
        if (node)
            forgetSynced(std::get<1>(*node));
        refreshSlaveIcons();
        refreshRoleView();
        break;
    }
    case ZMsg::NodeChanged:
        refreshSlaveIcons();
        refreshRoleView();
        break;
    case ZMsg::PushStateChanged:
        refreshPushState();
        break;
    default:
        QWidget::customEvent(event);
    }
}
