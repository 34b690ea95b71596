#include "base/common/inspect/qspyserver.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPainter>
#include <QScreen>
#include <QtEndian>
#include <atomic>

#include "base/common/inspect/qspybutton.h"
#include "base/common/widgets/zmenu.h"

namespace {
std::atomic<int> qspyReportCounter{0};
// Largest coordinate and size a report may give (beyond any desktop)
constexpr qint32 qspyCoordinateLimit = 1 << 24;
} // namespace

QSpyServer::QSpyServer(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        setGeometry(0, 0, desktop.width(), desktop.height());
    }

    m_button = new QSpyButton(this);
    m_button->setGeometry(400, 300, 50, 50);
    m_button->setMouseTracking(true);
    m_button->setText(tr("捕捉"));
    connect(m_button, &QSpyButton::pressed, this, &QSpyServer::onButtonClicked);

    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, &QSpyServer::onNewConnection);
    listen();

    m_menu = new ZMenu(QStringList{tr("退出")}, this);
    connect(m_menu, &ZMenu::clicked, this, [this](const QString &text) {
        if (text == tr("退出"))
            deleteLater();
    });

    show();
}

QSpyServer::~QSpyServer()
{
    // The sockets close as children of the server, after this object's members are gone.
    for (QLocalSocket *client : qAsConst(m_clients))
        disconnect(client, nullptr, this, nullptr);
    m_clients.clear();
}

void QSpyServer::listen()
{
    const QString path = QSpyProtocol::serverPath();
    if (m_server->listen(path))
        return;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return;
    // The socket sits in the private runtime folder of the user. The name is taken: by a live overlay (then no client reaches this one), or by the socket
    // file of one that crashed, which is removed.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(200)) {
        probe.abort();
        return;
    }
    QLocalServer::removeServer(path);
    m_server->listen(path);
}

bool QSpyServer::isListening() const
{
    return m_server->isListening();
}

int QSpyServer::reportCount()
{
    return qspyReportCounter.load();
}

void QSpyServer::onNewConnection()
{
    QLocalSocket *socket = m_server->nextPendingConnection();
    if (!socket)
        return;
    m_clients.append(socket);
    connect(socket, &QLocalSocket::disconnected, this, &QSpyServer::onDisconneted);
    connect(socket, &QLocalSocket::readyRead, this, &QSpyServer::onReadyRead);
    if (m_capture)
        socket->write(QSpyProtocol::encodeMode(true));
}

void QSpyServer::onDisconneted()
{
    auto *socket = qobject_cast<QLocalSocket *>(sender());
    if (!socket || !m_clients.contains(socket))
        return;
    m_clients.removeOne(socket);
    m_buffers.remove(socket);
    socket->deleteLater();
}

void QSpyServer::dropClient(QLocalSocket *socket)
{
    m_clients.removeOne(socket);
    m_buffers.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void QSpyServer::onButtonClicked()
{
    m_capture = !m_capture;
    m_button->setText(m_capture ? tr("取消") : tr("捕捉"));
    const QByteArray mode = QSpyProtocol::encodeMode(m_capture);
    for (QLocalSocket *client : qAsConst(m_clients))
        client->write(mode);
    update();
}

void QSpyServer::onReadyRead()
{
    auto *socket = qobject_cast<QLocalSocket *>(sender());
    if (!socket || !m_clients.contains(socket))
        return;
    readReports(socket);
    update();
}

void QSpyServer::readReports(QLocalSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();

    using QSpyProtocol::ReadResult;
    int consumed = 0;
    bool malformed = false;
    for (;;) {
        int offset = consumed;
        QString command;
        ReadResult result = QSpyProtocol::readString(buffer, offset, command);
        if (result == ReadResult::Malformed) {
            malformed = true;
            break;
        }
        if (result == ReadResult::Incomplete)
            break;

        if (command == QLatin1String("capture")) {
            // A report is taken whole or not at all, so a split delivery never shifts the stream.
            if (buffer.size() - offset < 1)
                break;
            QSpyProtocol::Capture capture;
            capture.hasWidget = buffer.at(offset) != 0;
            offset += 1;
            if (capture.hasWidget) {
                if (buffer.size() - offset < 16)
                    break;
                const char *data = buffer.constData() + offset;
                // Bounded so that the outline's geometry cannot overflow
                auto coordinate = [](qint32 v) { return qBound(-qspyCoordinateLimit, v, qspyCoordinateLimit); };
                auto extent = [](qint32 v) { return qBound(0, v, qspyCoordinateLimit); };
                capture.topLeft = QPoint(coordinate(qFromBigEndian<qint32>(data)), coordinate(qFromBigEndian<qint32>(data + 4)));
                capture.size = QSize(extent(qFromBigEndian<qint32>(data + 8)), extent(qFromBigEndian<qint32>(data + 12)));
                offset += 16;
                for (QString &text : capture.texts) {
                    result = QSpyProtocol::readString(buffer, offset, text);
                    if (result != ReadResult::Ok)
                        break;
                }
                if (result == ReadResult::Malformed) {
                    malformed = true;
                    break;
                }
                if (result == ReadResult::Incomplete)
                    break;
                m_last = capture;
            } else {
                m_last.hasWidget = false;
            }
        }
        consumed = offset;
        qDebug() << qspyReportCounter.fetch_add(1) << "---" << m_last.size;
    }
    buffer.remove(0, consumed);

    if (malformed) {
        qWarning("QSpy: malformed report, client dropped");
        dropClient(socket);
    }
}

void QSpyServer::paintEvent(QPaintEvent *)
{
    if (!m_capture || !m_last.hasWidget)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 2, Qt::DotLine));
    const QRect r(m_last.topLeft, m_last.size);
    painter.drawRect(r);
    painter.drawText(r, Qt::AlignCenter,
                     QStringLiteral("[%1,%2,%3,%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

void QSpyServer::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}
