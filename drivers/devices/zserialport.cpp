#include "drivers/devices/zserialport.h"

#include <QElapsedTimer>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QTimer>

#include "drivers/devices/zdevlog.h"

ZSerialPort::ZSerialPort(QObject *parent)
    : QThread(parent)
    , m_reconnectTimer(new QTimer(this))
{
    qRegisterMetaType<ZSerialPort::E_SerialPortState>("E_SerialPortState");
    qRegisterMetaType<ZSerialPort::E_SerialPortState>("ZSerialPort::E_SerialPortState");
    qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setInterval(kReconnectMs);
    connect(this, &ZSerialPort::stateChanged, this, [this](E_SerialPortState st, const QString &) { onOwnStateChanged(st); });
    connect(m_reconnectTimer, &QTimer::timeout, this, &ZSerialPort::onReconnect);
}

ZSerialPort::~ZSerialPort()
{
    m_stop = true;
    quit();
    wait();
    QMutexLocker locker(&m_queueMutex);
    m_queue.clear();
}

QString ZSerialPort::portName() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_portName;
}

void ZSerialPort::setState(E_SerialPortState state)
{
    QMutexLocker locker(&m_stateMutex);
    m_state = state;
}

void ZSerialPort::announce(E_SerialPortState state, const QString &error)
{
    emit stateChanged(state, error);
}

void ZSerialPort::startWorker(bool leaving)
{
    // A worker that has decided to end takes no new request: it is let go first
    if (leaving)
        wait();
    if (!isRunning()) {
        m_leaving = false;
        start();
    }
}

bool ZSerialPort::leaveWith(E_SerialPortState state, const QString &name)
{
    QMutexLocker locker(&m_stateMutex);
    if (m_portName != name)
        return false;
    m_state = state;
    m_leaving = true;
    return true;
}

bool ZSerialPort::waitWhilePending()
{
    // No events are processed meanwhile: a nested loop could destroy the port (or its device)
    // under the caller. The worker needs nothing from this thread to answer.
    QDeadlineTimer deadline(kRequestWaitMs);
    while (m_state.load() == Pending && !deadline.hasExpired())
        QThread::msleep(1);
    return m_state.load() != Pending;
}

bool ZSerialPort::open(const QString &portName)
{
    bool leaving = false;
    {
        QMutexLocker locker(&m_stateMutex);
        if (portName == m_portName && m_state.load() == Opened)
            return true;
        m_state = Pending;
        m_portName = portName;
        leaving = m_leaving.load();
    }
    startWorker(leaving);
    waitWhilePending();
    return m_state.load() == Opened;
}

bool ZSerialPort::close()
{
    m_reconnectTimer->stop();
    bool leaving = false;
    {
        QMutexLocker locker(&m_stateMutex);
        m_portName.clear();
        if (m_state.load() != Opened) {
            m_state = Closed;
            return true;
        }
        m_state = Pending;
        leaving = m_leaving.load();
    }
    startWorker(leaving);
    waitWhilePending();
    return m_state.load() == Closed;
}

qint64 ZSerialPort::write(const char *data, qint64 length)
{
    if (m_stop.load() || m_state.load() != Opened || !data || length <= 0)
        return 0;
    {
        QMutexLocker locker(&m_queueMutex);
        if (m_queue.size() >= kMaxQueued)
            return 0;
        m_queue.append(QByteArray(data, int(length)));
    }
    if (!isRunning())
        start();
    return length;
}

void ZSerialPort::onPortError(QSerialPort::SerialPortError error)
{
    QString text;
    switch (error) {
    case QSerialPort::ReadError: text = QStringLiteral("串口%1读错误"); break;
    case QSerialPort::WriteError: text = QStringLiteral("串口%1写错误"); break;
    case QSerialPort::ResourceError: text = QStringLiteral("串口%1连接异常"); break;
    default: return;
    }
    const QString name = portName();
    setState(CommError);
    zDevLog(text.arg(name));
    announce(CommError, tr(text.toUtf8().constData()).arg(name));
}

void ZSerialPort::onOwnStateChanged(E_SerialPortState state)
{
    if (state == CommError && !m_reconnectTimer->isActive())
        m_reconnectTimer->start(kReconnectMs);
}

void ZSerialPort::onReconnect()
{
    if (m_state.load() == Opened) {
        m_reconnectTimer->stop();
        return;
    }
    const QString name = portName();
    if (name.isEmpty())
        return;
    zDevLog(QStringLiteral("重连串口") + name);
    bool leaving = false;
    {
        QMutexLocker locker(&m_stateMutex);
        m_state = Pending;
        leaving = m_leaving.load();
    }
    startWorker(leaving);
    waitWhilePending();
    if (!portName().isEmpty())
        m_reconnectTimer->start(kReconnectMs);
}

void ZSerialPort::silentWait()
{
    if (!m_heartbeat)
        return;
    if (++m_missedReads < kSilentWaits)
        return;
    m_missedReads = kSilentWaits;
    const QString name = portName();
    setState(CommError);
    const QString text = QStringLiteral("串口%1通讯异常");
    zDevLog(text.arg(name));
    announce(CommError, tr("串口%1通讯异常").arg(name));
    if (m_alive.exchange(false))
        emit heartbeatChanged(false);
}

void ZSerialPort::run()
{
    QSerialPort port;
    auto configure = [&] {
        port.setBaudRate(m_baudRate);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setFlowControl(QSerialPort::NoFlowControl);
        port.setStopBits(QSerialPort::OneStop);
    };
    configure();
    if (m_stop)
        return;
    // The handler lives on this object's thread; the port reports from the worker
    connect(&port, &QSerialPort::errorOccurred, this, &ZSerialPort::onPortError, Qt::QueuedConnection);
    while (true) {
        const QString name = portName();
        bool skipIo = false;
        if (name.isEmpty()) {
            bool queued;
            {
                QMutexLocker locker(&m_queueMutex);
                queued = !m_queue.isEmpty();
            }
            if (!port.isOpen() || !queued) {
                if (port.isOpen())
                    port.close();
                port.setPortName(QString());
                // A port asked for meanwhile is opened by this worker
                if (!leaveWith(Closed, QString()))
                    continue;
                announce(Closed);
                m_missedReads = 0;
                return;
            }
        } else {
            if (m_state.load() != Opened && port.isOpen())
                port.close();
            if (!port.isOpen()) {
                port.setPortName(name);
                configure();
                if (port.open(QIODevice::ReadWrite)) {
                    port.clearError();
                    port.clear();
                    setState(Opened);
                    if (m_alive)
                        announce(Opened);
                    skipIo = true;
                } else {
                    const QString error = port.errorString();
                    port.setPortName(QString());
                    if (!leaveWith(OpenFailed, name))
                        continue;
                    announce(OpenFailed, error);
                    return;
                }
            } else if (m_alive) {
                announce(E_SerialPortState(m_state.load()));
            }
        }
        if (!skipIo) {
            if (port.isOpen() && port.baudRate() != m_baudRate)
                port.setBaudRate(m_baudRate);
            {
                QMutexLocker locker(&m_queueMutex);
                if (port.isOpen()) {
                    while (!m_queue.isEmpty()) {
                        const QByteArray message = m_queue.takeFirst();
                        port.write(message);
                        port.waitForBytesWritten(kWriteWaitMs);
                    }
                } else {
                    m_queue.clear();
                }
            }
            // The read wait is cut into short slices, so that a message queued or a request made
            // meanwhile is taken at once instead of after the whole wait
            bool ready = false;
            bool interrupted = false;
            if (port.isOpen()) {
                QElapsedTimer waited;
                waited.start();
                for (;;) {
                    const int left = m_readWaitMs.load() - int(waited.elapsed());
                    if (left <= 0)
                        break;
                    if (port.waitForReadyRead(qMin(left, kWriteCheckMs))) {
                        ready = true;
                        break;
                    }
                    if (m_stop || (port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError))
                        break;
                    // An open or close asked meanwhile is taken at once, not after the whole wait
                    if (m_state.load() == Pending) {
                        interrupted = true;
                        break;
                    }
                    QMutexLocker locker(&m_queueMutex);
                    if (!m_queue.isEmpty()) {
                        interrupted = true;
                        break;
                    }
                }
            }
            if (interrupted) {
                // Written at the top of the loop; no silent wait is counted
            } else if (ready) {
                const QByteArray chunk = port.readAll();
                if (!chunk.isEmpty())
                    emit response(chunk);
                if (m_heartbeat && !m_alive) {
                    --m_missedReads;
                    if (m_missedReads < kSilentWaits) {
                        m_missedReads = 0;
                        m_alive = true;
                        emit heartbeatChanged(true);
                        announce(E_SerialPortState(m_state.load()));
                    }
                }
            } else {
                silentWait();
            }
        }
        if (m_stop)
            return;
    }
}
