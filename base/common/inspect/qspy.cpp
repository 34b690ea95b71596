#include "base/common/inspect/qspy.h"

#include <QApplication>
#include <QDialog>
#include <QHoverEvent>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

QSpy::QSpy(QObject *parent)
    : QObject(parent)
{
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, &QSpy::onConnected);
    connect(m_socket, &QLocalSocket::disconnected, this, &QSpy::onDisconnected);
    connect(m_socket, &QLocalSocket::readyRead, this, &QSpy::onReadyRead);
    m_retry = new QTimer(this);
    m_retry->setInterval(1000);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &QSpy::tryConnect);
    tryConnect();
}

QSpy::~QSpy()
{
    m_stopped = true;
    stopCapture();
}

void QSpy::setRetryInterval(int ms)
{
    m_retry->setInterval(ms);
}

void QSpy::stop()
{
    m_stopped = true;
    m_retry->stop();
}

void QSpy::tryConnect()
{
    if (m_connected || m_stopped)
        return;
    if (m_socket->state() == QLocalSocket::UnconnectedState)
        m_socket->connectToServer(QSpyProtocol::serverPath(), QIODevice::ReadWrite);
    // Try again a second after each attempt while not connected
    m_retry->start();
}

void QSpy::onConnected()
{
    m_connected = true;
    m_retry->stop();
}

void QSpy::onDisconnected()
{
    m_connected = false;
    m_buffer.clear();
    stopCapture();
    if (!m_stopped)
        m_retry->start();
}

void QSpy::onReadyRead()
{
    m_buffer += m_socket->readAll();
    // The server only ever sends one-byte capture modes; the last one counts.
    for (char byte : qAsConst(m_buffer)) {
        if (byte)
            startCapture();
        else
            stopCapture();
    }
    m_buffer.clear();
}

void QSpy::onLastWidgetDestroyed()
{
    qDebug("destory");
}

QList<QWidget *> QSpy::watchedWidgets() const
{
    QList<QWidget *> widgets;
    for (const QPointer<QWidget> &widget : m_watched)
        if (widget)
            widgets.append(widget);
    return widgets;
}

void QSpy::startCapture()
{
    m_capturing = true;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops) {
        if (m_watched.contains(top))
            continue;
        top->installEventFilter(this);
        if (qobject_cast<QDialog *>(top))
            top->setAttribute(Qt::WA_Hover);
        m_watched.append(top);
    }
}

void QSpy::stopCapture()
{
    m_capturing = false;
    for (const QPointer<QWidget> &widget : qAsConst(m_watched))
        if (widget)
            widget->removeEventFilter(this);
    m_watched.clear();
    if (m_lastWidget)
        disconnect(m_lastWidget, &QObject::destroyed, this, &QSpy::onLastWidgetDestroyed);
    m_lastWidget = nullptr;
}

void QSpy::reportWidget(QWidget *widget)
{
    QSpyProtocol::Capture capture;
    if (widget) {
        capture.hasWidget = true;
        capture.topLeft = widget->mapToGlobal(QPoint(0, 0));
        capture.size = widget->size();
        capture.texts[0] = QString::fromLatin1(widget->metaObject()->className());
        capture.texts[1] = widget->objectName();
        capture.texts[2] = widget->window() ? widget->window()->windowTitle() : QString();
    }
    if (m_lastWidget != widget) {
        if (m_lastWidget)
            disconnect(m_lastWidget, &QObject::destroyed, this, &QSpy::onLastWidgetDestroyed);
        m_lastWidget = widget;
        if (widget)
            connect(widget, &QObject::destroyed, this, &QSpy::onLastWidgetDestroyed);
    }
    if (m_connected)
        m_socket->write(QSpyProtocol::encodeCapture(capture));
}

bool QSpy::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_capturing || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    QPoint pos;
    switch (event->type()) {
    case QEvent::MouseMove:
        pos = static_cast<QMouseEvent *>(event)->pos();
        break;
    case QEvent::HoverMove:
        pos = static_cast<QHoverEvent *>(event)->pos();
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    auto *top = static_cast<QWidget *>(watched);
    QWidget *target = top->childAt(pos);
    if (!target)
        target = top;
    if (target != m_lastWidget)
        reportWidget(target);
    return QObject::eventFilter(watched, event);
}
