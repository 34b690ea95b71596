#include "surfaces/mainwindow/chrome/zipadconnectwidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zipadconnect {
// The operator's own disconnect, as the remote-control server tells the tablet
constexpr int OperatorDisconnect = 1;
const char *const ButtonPicture = ":/header/Resources/header/btn_selectlock_dis_nor_hot_pre.png";
} // namespace zipadconnect

ZIPadConnectWidget::ZIPadConnectWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZIPadConnectWidget"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral("#frame{background:transparent;}"));
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(6);
    m_label = new QLabel(frame);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::RichText);
    m_label->setStyleSheet(QStringLiteral("color:#d8dde3; background:transparent;"));
    m_disconnect = new ZUILIB::ZToolButton(frame);
    m_disconnect->setObjectName(QStringLiteral("pushButton"));
    m_disconnect->setMinimumSize(72, 20);
    m_disconnect->setText(tr("断开连接"));
    m_disconnect->setFocusPolicy(Qt::NoFocus);
    ZUILIB::setButtonImageWithLayout(m_disconnect, QImage(QLatin1String(zipadconnect::ButtonPicture)), {}, {});
    row->addWidget(m_label);
    row->addWidget(m_disconnect);
    showId(QStringLiteral("0"));
    connect(m_disconnect, &QAbstractButton::clicked, this, &ZIPadConnectWidget::onDisconnect);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ClientLoggedIn);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectClosed);
}

ZIPadConnectWidget::~ZIPadConnectWidget()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
}

QString ZIPadConnectWidget::labelText(const QString &id)
{
    // The id comes from the tablet's login: shown as text, never as markup
    const QString shown = id.left(MaxIdLength).toHtmlEscaped();
    return QCoreApplication::translate("ZIPadConnectWidget", "<p>远程设备<font color=#8befdb>(id:%1)</font>接入</p>")
        .arg(shown);
}

void ZIPadConnectWidget::showId(const QString &id)
{
    m_clientId = id.left(MaxIdLength).toHtmlEscaped();
    m_label->setText(labelText(id));
}

void ZIPadConnectWidget::onDisconnect()
{
    zmsg::post<ZMsg::DropClient>(nullptr, zipadconnect::OperatorDisconnect);
}

void ZIPadConnectWidget::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ClientLoggedIn:
        if (const auto login = zmsg::read<ZMsg::ClientLoggedIn>(event))
            showId(QString::fromUtf8(login->text.c_str()));
        break;
    case ZMsg::ProjectClosed:
        // After what the closing step posts next: when the program itself ends, the tablet is
        // told so (the window's own drop, code 2) before this drop finds no tablet left
        QTimer::singleShot(0, this, &ZIPadConnectWidget::onDisconnect);
        break;
    default:
        break;
    }
}
