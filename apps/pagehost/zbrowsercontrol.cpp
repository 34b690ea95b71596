#include "zbrowsercontrol.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QImage>
#include <QLocalSocket>
#include <QTimer>
#include <QUrl>

#include "pagehost.h"
#include "zfilelogger.h"

namespace zbrowsercontrol {
// Addresses in the log keep neither user information nor query.
QString loggable(const QString &url)
{
    return QUrl(url).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery).toString();
}
} // namespace zbrowsercontrol

ZBrowserControl::ZBrowserControl(const QString &serverName, const QString &key, int heartbeatLimitMs, QObject *parent)
    : QObject(parent), m_socket(new QLocalSocket(this)), m_heartbeatLimitMs(heartbeatLimitMs)
{
    writeLog("Begin...");
    m_socket->connectToServer(ZPlayerProtocol::socketPath(serverName), QIODevice::ReadWrite);
    if (!m_socket->waitForConnected(ConnectWaitMs)) {
        writeLog("cannot connect:", m_socket->errorString());
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return;
    }
    m_socket->write(key.toLocal8Bit());
    m_socket->flush();
    writeLog("connect done");
    connect(m_socket, &QLocalSocket::readyRead, this, &ZBrowserControl::readMessages);
    connect(m_socket, &QLocalSocket::disconnected, this, [] {
        writeLog("连接断开, 退出程序");
        QCoreApplication::quit();
    });
    // A library that sends no record is left by the heartbeat rule as well.
    restartHeartbeat();
    if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &ZBrowserControl::readMessages);
}

bool ZBrowserControl::begin(const QByteArray &block)
{
    if (block.size() > ZPlayerProtocol::MaxRecordBytes) {
        writeLog("settings record too large:", block.size());
        return false;
    }
    QDataStream stream(block);
    ZPlayerProtocol::prepare(stream);
    qint32 type = 0;
    BrowserParams params;
    stream >> type >> params;
    if (stream.status() != QDataStream::Ok) {
        writeLog("settings record unreadable");
        return false;
    }
    writeLog("Receive PageRecord");
    m_window = new PageHost(params);
    m_wasMuted = m_window->isMuted();
    m_window->setSettingVisible(!params.hidden);
    m_window->show();
    connect(m_window, &PageHost::loadFinished, this, [this](bool, const QImage &image) {
        sendMessage(ZPlayerProtocol::PageLoadFinished, m_window->pageTitle().trimmed(), image, m_window->currentUrl());
    });
    connect(m_window, &PageHost::settingDone, this, &ZBrowserControl::settingsDone);
    writeLog("Connect Done");
    const QSize size = m_window->pageSize();
    sendMessage(ZPlayerProtocol::PageResult,
                QStringLiteral("%1X%2X%3").arg(size.width()).arg(size.height()).arg(quint64(m_window->winId())));
    return true;
}

ZBrowserControl::~ZBrowserControl()
{
    delete m_window;
}

void ZBrowserControl::write(const QByteArray &frame)
{
    m_socket->write(frame);
    m_socket->flush();
}

void ZBrowserControl::sendMessage(int type, const QString &text)
{
    write((ZPlayerMessage(type) << text).frame());
}

void ZBrowserControl::sendMessage(int type, const BrowserParams &params)
{
    write((ZPlayerMessage(type) << params).frame());
}

void ZBrowserControl::sendMessage(int type, const QString &title, const QImage &image, const QString &url)
{
    write((ZPlayerMessage(type) << title << image << url).frame());
}

void ZBrowserControl::restartHeartbeat()
{
    if (m_heartbeat) {
        m_heartbeat->stop();
        delete m_heartbeat;
    }
    m_heartbeat = new QTimer(this);
    connect(m_heartbeat, &QTimer::timeout, this, [] {
        writeLog("心跳终止，退出程序");
        QCoreApplication::quit();
    });
    writeLog("bong");
    m_heartbeat->start(m_heartbeatLimitMs);
}

void ZBrowserControl::readMessages()
{
    if (!m_reader.append(m_socket->readAll())) {
        writeLog("frame without terminator past the limit, dropped");
        return;
    }
    QByteArray block;
    bool empty = false;
    while (m_reader.next(&block, &empty)) {
        if (empty)
            restartHeartbeat();
        else
            handle(block);
    }
}

void ZBrowserControl::handle(const QByteArray &block)
{
    QDataStream stream(block);
    ZPlayerProtocol::prepare(stream);
    qint32 type = 0;
    stream >> type;
    if (!m_window) {
        // Until the record has come only a Quit is heard.
        if (type == ZPlayerProtocol::PageRecord) {
            if (!begin(block))
                QCoreApplication::quit();
        } else if (type == ZPlayerProtocol::PageQuit) {
            writeLog("Receive Quit Message");
            QCoreApplication::quit();
        }
        return;
    }
    switch (type) {
    case ZPlayerProtocol::PageQuit:
        writeLog("Receive Quit Message");
        QCoreApplication::quit();
        break;
    case ZPlayerProtocol::PageSetMute: {
        bool muted = false;
        stream >> muted;
        writeLog("Receive SetMute Message : ", muted);
        m_wasMuted = muted;
        m_window->setMuted(muted);
        break;
    }
    case ZPlayerProtocol::PageSetVisible: {
        bool visible = false;
        stream >> visible;
        writeLog("Receive SetVisible Message : ", visible);
        m_window->setSettingVisible(visible);
        break;
    }
    case ZPlayerProtocol::PageChangeUrl: {
        QString url;
        stream >> url;
        writeLog("Receive ChangeUrl Message : ", zbrowsercontrol::loggable(url));
        m_window->loadUrl(QUrl(url));
        break;
    }
    case ZPlayerProtocol::PageWholeImage:
        writeLog("Receive WholeImage");
        m_window->writeWholeImage();
        break;
    case ZPlayerProtocol::PageUpdateParams: {
        BrowserParams params;
        stream >> params;
        writeLog("Receive UpdateBrowserParams");
        m_window->applyParams(params);
        break;
    }
    case ZPlayerProtocol::PageEnterSetting:
        m_wasMuted = m_window->isMuted();
        writeLog("Receive EnterSetting Message");
        if (m_wasMuted)
            m_window->setMuted(false);
        m_window->setSettingVisible(true);
        break;
    default:
        break;
    }
}

void ZBrowserControl::settingsDone()
{
    if (m_wasMuted)
        m_window->setMuted(true);
    m_window->setSettingVisible(false);
    sendMessage(ZPlayerProtocol::PageSettingDone, m_window->collectParams());
}
