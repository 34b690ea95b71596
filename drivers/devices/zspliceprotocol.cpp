#include "drivers/devices/zspliceprotocol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include "drivers/devices/zcontroldev.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace {
constexpr int kMaxFrame = 1024;
constexpr int kModeCount = 32;

quint8 sum(const QByteArray &bytes, int count)
{
    quint8 s = 0;
    for (int i = 0; i < count; ++i)
        s = quint8(s + quint8(bytes.at(i)));
    return s;
}

QByteArray frame(quint8 command, quint8 argument)
{
    QByteArray bytes;
    bytes.append(char(0xE9)).append(char(0x01)).append(char(command)).append(char(argument)).append(char(0));
    bytes.append(char(sum(bytes, 5)));
    bytes.append("\r\n", 2);
    return bytes;
}
} // namespace

ZSpliceProtocol::ZSpliceProtocol(ZControlDev *device)
    : ZDevProtocol(device)
    , m_poll(new QTimer(this))
    , m_retry(new QTimer(this))
{
    m_poll->setInterval(kPollMs);
    m_retry->setInterval(kRetryMs);
    connect(m_poll, &QTimer::timeout, this, [this] {
        const QByteArray query = statusFrame();
        write(query.constData(), query.size(), QByteArray());
    });
    connect(m_retry, &QTimer::timeout, this, &ZSpliceProtocol::sendCurrent);
    m_poll->start();
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->subscribeUntilRemoved(this, ZMsg::SpliceUserMode);
}

ZSpliceProtocol::~ZSpliceProtocol()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
}

QByteArray ZSpliceProtocol::statusFrame()
{
    return frame(0x01, 0x00);
}

QByteArray ZSpliceProtocol::modeFrame(int number)
{
    if (number < 1 || number > kModeCount)
        return QByteArray();
    return frame(0x11, quint8(number));
}

int ZSpliceProtocol::portNumber(const QString &portName)
{
    static const QRegularExpression trailing(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = trailing.match(portName);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool ZSpliceProtocol::setMode(int index)
{
    if (index < 0 || index >= kModeCount)
        return false;
    m_current = index + 1;
    if (!device())
        return false;
    if (QThread::currentThread() == thread())
        m_retry->start();
    else
        QMetaObject::invokeMethod(m_retry, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    sendCurrent();
    return false;
}

bool ZSpliceProtocol::isRetrying() const
{
    return m_retry->isActive();
}

void ZSpliceProtocol::sendCurrent()
{
    const QByteArray request = modeFrame(m_current.load());
    if (!request.isEmpty())
        write(request.constData(), request.size(), QByteArray());
}

void ZSpliceProtocol::parseData(const QByteArray &bytes, const QByteArray &)
{
    for (char c : bytes) {
        if (!m_inFrame) {
            if (quint8(c) != 0xE9)
                continue;
            m_frame.clear();
            m_inFrame = true;
        }
        m_frame.append(c);
        const int n = m_frame.size();
        if (c == '\n' && n >= 2 && m_frame.at(n - 2) == '\r') {
            // Checksum just before CR LF, over every byte before it
            m_inFrame = false;
            if (n >= 6 && sum(m_frame, n - 3) == quint8(m_frame.at(n - 3)) && quint8(m_frame.at(2)) == 0x11) {
                const int number = quint8(m_frame.at(3));
                if (number == m_current.load())
                    QMetaObject::invokeMethod(this, [this, number] { confirm(number); }, Qt::QueuedConnection);
            }
            m_frame.clear();
        } else if (n >= kMaxFrame) {
            m_inFrame = false;
            m_frame.clear();
        }
    }
}

void ZSpliceProtocol::confirm(int number)
{
    if (number != m_current.load())
        return;
    const bool requested = m_retry->isActive();
    m_retry->stop();
    // The user setting belongs to the main thread; a confirmed request is announced (tablets)
    // once the setting holds it
    auto store = [number, requested] {
        ZFileIniManager::setValue(QStringLiteral("usermode"), number);
        if (requested)
            zmsg::post<ZMsg::UserModeChanged>(nullptr, number);
    };
    if (QThread::currentThread() == qApp->thread())
        store();
    else if (InvokerHelper *invoker = InvokerHelper::instance())
        invoker->execute(store);
    emit modeConfirmed(number);
}

void ZSpliceProtocol::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::SpliceUserMode)
        return;
    event->accept();
    // Delivered on the poster's thread as well: only atomics and queued timer calls below
    const auto request = zmsg::read<ZMsg::SpliceUserMode>(event);
    if (!request)
        return;
    const QString text = QString::fromLocal8Bit(request->text.data(), int(request->text.size()));
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() != 2)
        return;
    bool indexOk = false, portOk = false;
    const int index = parts.at(0).trimmed().toInt(&indexOk);
    const int port = parts.at(1).trimmed().toInt(&portOk);
    ZControlDev *dev = device();
    if (!indexOk || !portOk || !dev)
        return;
    const int devicePort = portNumber(dev->portText());
    if (m_current.load() == index + 1 && port == devicePort)
        return;
    setMode(index);
}
