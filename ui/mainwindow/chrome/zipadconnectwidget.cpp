#include "zipadconnectwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "zmsgengine.h"
#include "zstringdataevent.h"

namespace zipadconnect {
constexpr int MsgClientLoggedIn = 1012;
constexpr int MsgDropClient = 1013;
// The operator's own disconnect, as the remote-control server tells the tablet
constexpr int OperatorDisconnect = 1;
} // namespace zipadconnect

ZIPadConnectWidget::ZIPadConnectWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZIPadConnectWidget"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);
    m_client = new QLabel(this);
    m_client->setObjectName(QStringLiteral("labelPadClient"));
    m_client->setStyleSheet(QStringLiteral("color:#d8dde3; background:transparent;"));
    m_disconnect = new QPushButton(tr("断开连接"), this);
    m_disconnect->setObjectName(QStringLiteral("btnPadDisconnect"));
    m_disconnect->setFocusPolicy(Qt::NoFocus);
    m_disconnect->setStyleSheet(QStringLiteral("QPushButton{color:#eeeeee;background:#2D4462;border:none;padding:2px 8px;}"
                                               "QPushButton:hover{background:#3a5a82;}"));
    row->addWidget(m_client);
    row->addWidget(m_disconnect);
    connect(m_disconnect, &QPushButton::clicked, this,
            [] { ZMsgEngine::instance()->postMessage(zipadconnect::MsgDropClient, zipadconnect::OperatorDisconnect); });
    ZMsgEngine::instance()->subscribe(this, zipadconnect::MsgClientLoggedIn);
}

ZIPadConnectWidget::~ZIPadConnectWidget()
{
    ZMsgEngine::instance()->removeReceiver(this);
}

void ZIPadConnectWidget::customEvent(QEvent *event)
{
    if (int(event->type()) != zipadconnect::MsgClientLoggedIn)
        return;
    if (auto *text = dynamic_cast<ZStringDataEvent *>(event)) {
        m_clientId = QString::fromUtf8(text->text.c_str());
        m_client->setText(tr("平板：%1").arg(m_clientId));
        m_client->setToolTip(m_clientId);
    }
}
