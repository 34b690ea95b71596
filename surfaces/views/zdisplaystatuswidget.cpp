#include "surfaces/views/zdisplaystatuswidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "model/stage/st_monitorinfostru.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zdisplaystatus {
const char kTextStyle[] = "color:#eeeeee;border:0px solid red;";

QLabel *pictureLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(18, 18);
    return label;
}


QString endText(const ZNetData &node)
{
    return QStringLiteral(" %1(%2) ").arg(node.name, node.address.toString());
}
} // namespace zdisplaystatus

ZDisplayStatusWidget::ZDisplayStatusWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    buildForm();
    qApp->installEventFilter(this);
    m_showPopup = [this](bool show) { showDisplayList(show); };
    connect(m_ui->btn_more, &QAbstractButton::clicked, this, [this] { m_showPopup(true); });
    if (ZSDNetwork::instance()->isValid()) {
        for (int id : {ZMsg::ConnectionChanged, ZMsg::NetworkConnectionsChanged, ZMsg::ClockSynced,
                       ZMsg::NodeFound, ZMsg::NodeLost, ZMsg::NodeChanged, ZMsg::ProjectOpened,
                       ZMsg::ProjectClosed, ZMsg::MonitorsChanged, ZMsg::MonitorRemoved,
                       ZMsg::MonitorModified})
            ZMsgEngine::instance()->subscribe(this, id);
        refresh();
    }
}

ZDisplayStatusWidget::~ZDisplayStatusWidget()
{
    ZMsgEngine::instance()->removeReceiver(this);
    delete m_popup.data();
    delete m_ui;
}

void ZDisplayStatusWidget::buildForm()
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZDisplayStatusWidget"));
    resize(306, 28);
    setFixedHeight(28);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 15, 0);
    row->setSpacing(6);
    ui.label = new QLabel(tr("显示端 :"), this);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.label->setFixedHeight(28);
    ui.label->setStyleSheet(QString::fromLatin1(zdisplaystatus::kTextStyle));
    row->addWidget(ui.label);
    ui.label_1st = zdisplaystatus::pictureLabel(this, "label_1st");
    ui.label_2rd = zdisplaystatus::pictureLabel(this, "label_2rd");
    ui.label_3th = zdisplaystatus::pictureLabel(this, "label_3th");
    ui.label_4th = zdisplaystatus::pictureLabel(this, "label_4th");
    for (QLabel *label : pictureLabels())
        row->addWidget(label);
    ui.btn_more = new ZUILIB::ZToolButton(this);
    ui.btn_more->setObjectName(QStringLiteral("btn_more"));
    ui.btn_more->setFixedSize(18, 18);
    ZUILIB::setButtonImageFile(ui.btn_more, QStringLiteral(":/footer/Resources/footer/btn_more_dis_nor_hot_press.png"));
    ui.btn_more->setToolTip(tr("更多"));
    row->addWidget(ui.btn_more);
    ui.label->hide();
    for (QLabel *label : pictureLabels())
        label->hide();
    ui.btn_more->hide();
}

QList<QLabel *> ZDisplayStatusWidget::pictureLabels() const
{
    return {m_ui->label_1st, m_ui->label_2rd, m_ui->label_3th, m_ui->label_4th};
}

QString ZDisplayStatusWidget::statePicture(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral(":/footer/Resources/footer/icon_xianshiyibu.png");
    case 2:
        return QStringLiteral(":/footer/Resources/footer/icon_xianshi.png");
    default:
        return QStringLiteral(":/footer/Resources/footer/icon_xianshierror.png");
    }
}

QString ZDisplayStatusWidget::stateText(int state)
{
    switch (state) {
    case 0:
        return tr("时钟未同步");
    case 2:
        return tr("连接正常");
    default:
        return tr("未连接");
    }
}

bool ZDisplayStatusWidget::matchesAddress(const QString &connectionName, const QString &address)
{
    return connectionName == address || connectionName.startsWith(address + QLatin1Char(':'));
}

void ZDisplayStatusWidget::refresh()
{
    m_entries.clear();
    ZSDNetwork *network = ZSDNetwork::instance();
    if (m_projectOpen && network->isValid() && network->role() == 2) {
        const ZNetData own = network->ownData();
        const QStringList connected = network->connectionNames(16);
        const QStringList configured = network->configuredConnections(16);
        QStringList known = connected + configured;
        std::sort(known.begin(), known.end());
        known.erase(std::unique(known.begin(), known.end()), known.end());

        QMap<QString, QString> ends;
        for (ZMonitorItem *monitor : ZMonitorManager::instance()->monitorList()) {
            if (!monitor->isRemote())
                continue;
            const st_MonitorInfoStru &info = monitor->getInfo();
            const bool ownedByOtherRole = std::any_of(known.begin(), known.end(), [&](const QString &name) {
                const ZNetData node = network->nodeData(name);
                return node.address.toString() == info.address && node.role != 16;
            });
            if (ownedByOtherRole)
                continue;
            if (!QHostAddress(info.address.trimmed()).isNull() && !ends.contains(info.address))
                ends.insert(info.address, info.userName);
        }
        const QString ownHost = own.address.toString() + QLatin1Char(':') + own.program;
        const QStringList bound = network->connectionNames(16);
        for (auto end = ends.constBegin(); end != ends.constEnd(); ++end) {
            const QString &address = end.key();
            st_DisplayEndStru entry;
            const auto inConnected =
                std::find_if(connected.begin(), connected.end(), [&](const QString &n) { return matchesAddress(n, address); });
            const auto inConfigured =
                std::find_if(configured.begin(), configured.end(), [&](const QString &n) { return matchesAddress(n, address); });
            if (inConnected != connected.end()) {
                const ZNetData node = network->nodeData(*inConnected);
                entry.text = zdisplaystatus::endText(node);
                if (bound.contains(*inConnected) && node.holder == ownHost)
                    entry.state = m_syncedNames.contains(*inConnected) ? 2 : 0;
            } else if (inConfigured != configured.end()) {
                entry.text = zdisplaystatus::endText(network->nodeData(*inConfigured));
            } else {
                entry.text = QStringLiteral(" %1(%2) ").arg(end.value(), address);
            }
            m_entries.append(entry);
        }
    }

    const int count = m_entries.size();
    m_ui->label->setVisible(count >= 1);
    const QList<QLabel *> labels = pictureLabels();
    for (int i = 0; i < labels.size(); ++i) {
        QLabel *label = labels.at(i);
        label->setVisible(count > i);
        if (count > i) {
            label->setPixmap(QPixmap(statePicture(m_entries.at(i).state)));
            label->setToolTip(m_entries.at(i).text + stateText(m_entries.at(i).state));
        } else {
            label->setPixmap(QPixmap());
            label->setToolTip(QString());
        }
    }
    m_ui->btn_more->setVisible(count > 4);
    if (count >= 5)
        m_showPopup(m_popup && m_popup->isVisible());
}

void ZDisplayStatusWidget::showDisplayList(bool show)
{
    if (m_popup && m_popup->isVisible()) {
        m_popup->hide();
        delete m_popup.data();
    }
    if (!show)
        return;
    QWidget *mainWindow = window();
    auto *popup = new QWidget(mainWindow, Qt::WindowFlags(0x4800));
    m_popup = popup;
    popup->setObjectName(QStringLiteral("displayEndList"));
    popup->setFixedHeight(m_entries.size() * 30 + 20);
    popup->setMouseTracking(true);
    popup->setAttribute(Qt::WA_StyledBackground);
    popup->setStyleSheet(QStringLiteral("background-color: #303030;border:1px solid #3e4453;"));
    auto *column = new QVBoxLayout(popup);
    for (const st_DisplayEndStru &entry : qAsConst(m_entries)) {
        auto *row = new QHBoxLayout;
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addSpacing(8);
        auto *picture = new QLabel(popup);
        picture->setFixedSize(18, 18);
        picture->setAlignment(Qt::AlignVCenter);
        picture->setStyleSheet(QStringLiteral("border:0px solid red;color:#eeeeee;margin-top:2px;"));
        picture->setPixmap(QPixmap(statePicture(entry.state)));
        row->addWidget(picture);
        auto *text = new QLabel(entry.text + stateText(entry.state), popup);
        text->setFixedHeight(30);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setStyleSheet(QString::fromLatin1(zdisplaystatus::kTextStyle) + QStringLiteral("margin-top:1px;margin-left:0px;"));
        row->addWidget(text);
        row->addSpacing(8);
        column->addLayout(row);
        const int needed = text->fontMetrics().horizontalAdvance(text->text()) + 94;
        if (needed > popup->width())
            popup->setFixedWidth(needed);
    }
    QPoint corner = m_ui->label->mapTo(mainWindow, m_ui->label->rect().topRight());
    corner.ry() -= popup->height() + 5;
    popup->move(corner);
    popup->show();
}

void ZDisplayStatusWidget::customEvent(QEvent *event)
{
    ZSDNetwork *network = ZSDNetwork::instance();
    const int id = int(event->type());
    switch (id) {
    case ZMsg::ClockSynced: {
        const QString name = zmsg::read<ZMsg::ClockSynced>(event).value_or(QString());
        if (!name.isEmpty())
            m_syncedNames.append(name);
        refresh();
        break;
    }
    case ZMsg::ProjectOpened:
        m_projectOpen = true;
        refresh();
        break;
    case ZMsg::ProjectClosed:
        m_projectOpen = false;
        refresh();
        break;
    case ZMsg::MonitorsChanged:
    case ZMsg::MonitorRemoved:
    case ZMsg::MonitorModified:
    case ZMsg::NetworkConnectionsChanged:
        refresh();
        break;
    case ZMsg::ConnectionChanged: {
        if (!network->isValid())
            break;
        const auto change = zmsg::read<ZMsg::ConnectionChanged>(event);
        if (!change || network->nodeData(std::get<0>(*change)).role != 16)
            break;
        if (!std::get<2>(*change))
            m_syncedNames.removeOne(std::get<0>(*change));
        refresh();
        break;
    }
    case ZMsg::NodeFound:
    case ZMsg::NodeLost: {
        // The node's record and its connection name
        const auto node = id == ZMsg::NodeFound ? zmsg::read<ZMsg::NodeFound>(event) : zmsg::read<ZMsg::NodeLost>(event);
        if (node && std::get<0>(*node).role == 16) {
            m_syncedNames.removeOne(std::get<1>(*node));
            refresh();
        }
        break;
    }
    case ZMsg::NodeChanged: {
        if (const auto change = zmsg::read<ZMsg::NodeChanged>(event)) {
            if (std::get<0>(*change).role == 16 || std::get<1>(*change).role == 16)
                refresh();
        }
        break;
    }
    default:
        QWidget::customEvent(event);
    }
}

bool ZDisplayStatusWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_popup && watched != m_popup.data()) {
        m_popup->hide();
        m_popup->deleteLater();
        m_popup.clear();
    }
    return QWidget::eventFilter(watched, event);
}
