#include "drivers/devices/znetcontroldev.h"

#include <QDataStream>
#include <QEvent>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTimer>
#include <QUdpSocket>

#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zdevlog.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "drivers/devices/znetdevmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "drivers/devices/zvideoconsolesettings.h"
#include "drivers/devices/zvideoprotocol.h"

namespace {
constexpr int kAnnounceMs = 1000;
constexpr int kMaxPeer = 512;
constexpr int kMaxTextCommand = 4096;
} // namespace

QByteArray ZNetControlDev::announcement()
{
    return QStringLiteral("来自客户端的数据包.\n").toUtf8();
}

QByteArray ZNetControlDev::makePeer(const QString &address, quint16 port)
{
    QByteArray peer;
    QDataStream out(&peer, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    out << address << QString::number(port);
    return peer;
}

bool ZNetControlDev::readPeer(const QByteArray &peer, QString *address, quint16 *port)
{
    if (peer.isEmpty() || peer.size() > kMaxPeer)
        return false;
    QDataStream in(peer);
    in.setVersion(QDataStream::Qt_5_12);
    QString addressText, portText;
    in >> addressText >> portText;
    if (in.status() != QDataStream::Ok)
        return false;
    bool ok = false;
    const uint number = portText.toUInt(&ok);
    if (!ok || number < 1 || number > 65535 || QHostAddress(addressText).isNull())
        return false;
    *address = addressText;
    *port = quint16(number);
    return true;
}

ZNetControlDev::ZNetControlDev(int port, QObject *parent)
    : ZControlDev(port, Udp, parent)
{
    bindSocket();
    ZMsgEngine::instance()->subscribeUntilRemoved(this, ZMsg::NetworkConnectionsChanged);
}

ZNetControlDev::~ZNetControlDev()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
    setProtocol(nullptr);
}

bool ZNetControlDev::bindSocket()
{
    if (!m_socket) {
        m_socket = new QUdpSocket(this);
        connect(m_socket, &QUdpSocket::readyRead, this, &ZNetControlDev::onReadyRead);
    }
    if (m_socket->state() == QAbstractSocket::BoundState)
        return true;
    const bool bound = port() >= 0 && port() <= 65535
                       && m_socket->bind(QHostAddress::AnyIPv4, quint16(port()),
                                         QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    if (bound && port() == 0)
        setPort(m_socket->localPort());
    zDevLog((bound ? QStringLiteral("udp 绑定:端口%1 成功") : QStringLiteral("udp 绑定:端口%1 失败")).arg(port()));
    setDeviceState(bound ? 3 : 4);
    return bound;
}

bool ZNetControlDev::isBound() const
{
    return m_socket && m_socket->state() == QAbstractSocket::BoundState;
}

bool ZNetControlDev::open()
{
    return bindSocket();
}

bool ZNetControlDev::close()
{
    if (m_socket)
        m_socket->close();
    setDeviceState(0);
    return true;
}

bool ZNetControlDev::write(const char *data, qint64 length, const QByteArray &peer)
{
    QString address;
    quint16 to = 0;
    if (!m_socket || !data || length <= 0 || !readPeer(peer, &address, &to))
        return false;
    return m_socket->writeDatagram(data, length, QHostAddress(address), to) == length;
}

bool ZNetControlDev::sendTo(const QString &address, const char *data, qint64 length)
{
    const QHostAddress host(address);
    if (!m_socket || !data || length <= 0 || host.isNull() || port() < 1 || port() > 65535)
        return false;
    return m_socket->writeDatagram(data, length, host, quint16(port())) == length;
}

void ZNetControlDev::setHeartbeat(bool on)
{
    if (!m_announceTimer) {
        m_announceTimer = new QTimer(this);
        m_announceTimer->setInterval(kAnnounceMs);
        connect(m_announceTimer, &QTimer::timeout, this, [this] { setPeer(m_peer); });
    }
    if (on)
        m_announceTimer->start();
    else
        m_announceTimer->stop();
}

void ZNetControlDev::setPeer(const QHostAddress &address)
{
    if (!m_socket)
        return;
    m_peer = address;
    if (address.isNull()) {
        setHeartbeat(false);
        return;
    }
    setHeartbeat(true);
    const QByteArray beacon = announcement();
    sendTo(address.toString(), beacon.constData(), beacon.size());
}

void ZNetControlDev::onReadyRead()
{
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(65536);
        const QByteArray bytes = datagram.data();
        QHostAddress sender = datagram.senderAddress();
        bool ok = false;
        const QHostAddress v4(sender.toIPv4Address(&ok));
        if (ok)
            sender = v4;
        const QString senderText = sender.toString();
        if (m_role == TextCommands) {
            if (ZVideoConsoleSettings::textCommandPeers().contains(sender) && bytes.size() <= kMaxTextCommand) {
                const QString text = QString::fromUtf8(bytes);
                QPointer<ZNetControlDev> self(this);
                if (InvokerHelper *invoker = InvokerHelper::instance())
                    invoker->execute([self, text] {
                        if (self)
                            executeProtocolCommand(self, text);
                    });
            }
        } else if (m_role == Console) {
            // Only the configured console is heard; without one, nobody
            bool accepted = !m_peer.isNull() && sender == m_peer;
            if (accepted && deviceType() == 4
                && ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) != 2) {
                if (m_announceTimer)
                    m_announceTimer->stop();
                accepted = false;
            }
            if (accepted) {
                if (m_announceTimer && m_announceTimer->isActive())
                    m_announceTimer->start();
                onDataReceived(bytes, makePeer(senderText, datagram.senderPort() > 0 ? quint16(datagram.senderPort()) : 0));
            }
        }
        if (ZNetDevManager *manager = ZNetDevManager::instance())
            emit manager->response(port(), senderText, bytes);
    }
}

void ZNetControlDev::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::NetworkConnectionsChanged)
        return;
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) == 2)
        setPeer(m_peer);
    else
        setHeartbeat(false);
}

namespace {

ZVideoProtocol *consoleProtocol(ZControlDev *device)
{
    if (auto *own = device ? qobject_cast<ZVideoProtocol *>(device->protocol()) : nullptr)
        return own;
    // The text channel speaks for the console
    ZNetDevManager *manager = ZNetDevManager::instance();
    ZNetControlDev *console = manager ? manager->consoleDevice() : nullptr;
    return console ? qobject_cast<ZVideoProtocol *>(console->protocol()) : nullptr;
}

} // namespace

void executeProtocolCommand(ZControlDev *device, QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    zDevLog(text);
    InvokerHelper *invoker = InvokerHelper::instance();
    QPointer<ZVideoProtocol> protocol(consoleProtocol(device));
    auto run = [invoker](Action action) {
        if (invoker)
            invoker->execute(action);
    };
    int p = 0;
    while (p < text.size()) {
        const QChar c = text.at(p);
        if (c == QLatin1Char('h') && text.midRef(p).startsWith(QLatin1String("halt"))) {
            run([protocol] {
                if (protocol)
                    protocol->pauseStage(1);
            });
            p += 4;
        } else if (c == QLatin1Char('r') && text.midRef(p).startsWith(QLatin1String("run"))) {
            run([protocol] {
                if (protocol)
                    protocol->playStage(1);
            });
            p += 3;
        } else if (c == QLatin1Char('g') && text.midRef(p).startsWith(QLatin1String("gotoControlCue"))) {
            const int open = text.indexOf(QLatin1Char('"'), p);
            const int close = open >= 0 ? text.indexOf(QLatin1Char('"'), open + 1) : -1;
            if (open < 0 || close < 0) {
                p += 14;
                continue;
            }
            bool ok = false;
            const int cue = text.mid(open + 1, close - open - 1).toInt(&ok);
            if (ok) {
                run([protocol, cue] {
                    ZStageManager *stages = ZStageManager::instance();
                    if (ZStageItem *stage = stages ? stages->currentStage() : nullptr)
                        stage->setPlayState(1);
                    if (protocol)
                        protocol->callPrePlanByNumber(cue, 2);
                });
            }
            p = close + 1;
        } else {
            ++p;
        }
    }
}
