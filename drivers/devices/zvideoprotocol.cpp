#include "drivers/devices/zvideoprotocol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <deque>
#include <functional>

#include "drivers/devices/zcontroldev.h"
#include "drivers/devices/zdevlog.h"
#include "base/core/zinvokerhelper.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zreadywait.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zvideoprotocol {
// Main-thread state shared by every console
int g_mainKvSequence = 0;
int g_switchSequence = 0;
int g_prePlanSequence = 0;
bool g_openWaiting = false; // an open-project wait runs
bool g_openDone = false;
bool g_openOutcome = false;

// A frame's job arriving in the event loop of a running command or wait (a console frame read
// while a play command waits for the engine) runs once that has ended, in arrival order: run
// inside it, a project open it asks for could not start until the console's own wait gave up.
std::deque<std::function<void()>> g_heldJobs;
bool g_drainArmed = false;
bool g_draining = false;

bool operationRunning()
{
    ZCMD::ZCommandManager *commands = ZCMD::ZCommandManager::instance();
    return ZReadyWait::runningWaits() > 0 || (commands && commands->isExecuting());
}

void drainHeldJobs();

void armDrain()
{
    if (g_drainArmed)
        return;
    g_drainArmed = true;
    QTimer::singleShot(10, qApp, [] {
        g_drainArmed = false;
        drainHeldJobs();
    });
}

void drainHeldJobs()
{
    if (g_draining || operationRunning()) {
        armDrain();
        return;
    }
    g_draining = true;
    while (!g_heldJobs.empty() && !operationRunning()) {
        const std::function<void()> job = std::move(g_heldJobs.front());
        g_heldJobs.pop_front();
        job();
    }
    g_draining = false;
    if (!g_heldJobs.empty())
        armDrain();
}

// Main thread.
void runWhenNoOperationRuns(std::function<void()> job)
{
    if (g_heldJobs.empty() && !operationRunning()) {
        job();
        return;
    }
    g_heldJobs.push_back(std::move(job));
    armDrain();
}
} // namespace zvideoprotocol

using namespace zvideoprotocol;

ZVideoProtocol::ZVideoProtocol(ZControlDev *device)
    : ZDevProtocol(device)
    , m_effects{19, 20, 21, 28, 10, 2}
{
    std::memset(m_reply, 0, sizeof m_reply);
    std::memset(m_receive, 0, sizeof m_receive);
    m_paramMap.insert(19, QStringLiteral("period,duration"));
    m_paramMap.insert(20, QStringLiteral("period,x"));
    m_paramMap.insert(21, QStringLiteral("period,intensity"));
    m_paramMap.insert(28, QStringLiteral("period,borderwidth"));
    m_paramMap.insert(10, QStringLiteral("color_a,border"));
    for (int id : {ZMsg::ProjectCreating, ZMsg::ProjectTooOld, ZMsg::ProjectTooNew, ZMsg::ProjectOpenRefused,
                   ZMsg::ProjectOpened, ZMsg::ProjectClosed})
        ZMsgEngine::instance()->subscribeUntilRemoved(this, id);
}

ZVideoProtocol::~ZVideoProtocol()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
}

void ZVideoProtocol::resetSharedState()
{
    g_mainKvSequence = g_switchSequence = g_prePlanSequence = 0;
    g_openWaiting = g_openDone = g_openOutcome = false;
}

quint8 ZVideoProtocol::byteSum(const char *bytes, int start, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = quint8(sum + quint8(bytes[start + i]));
    return sum;
}

void ZVideoProtocol::parseData(const QByteArray &bytes, const QByteArray &peer)
{
    for (char c : bytes) {
        const quint8 byte = quint8(c);
        if (!m_inFrame) {
            if (byte != 0x14)
                continue;
            // Only bytes received for this frame are ever read: no clearing needed
            m_receive[0] = byte;
            m_receiveIndex = 0;
            m_inFrame = true;
            continue;
        }
        if (m_receiveIndex + 1 >= kBufferSize) {
            // No CR LF within the buffer: not a frame
            m_inFrame = false;
            continue;
        }
        m_receive[++m_receiveIndex] = byte;
        if (byte != 0x0A || m_receive[m_receiveIndex - 1] != 0x0D)
            continue;
        m_inFrame = false;
        const int received = m_receiveIndex + 1;
        const int length = m_receive[3];
        if (length == 0 || length < kMinFrame || length > received)
            continue;
        if (byteSum(reinterpret_cast<const char *>(m_receive), 0, length - 3) != m_receive[length - 3]) {
            zDevLog(QStringLiteral("数据校验不对"));
            continue;
        }
        QByteArray frame(reinterpret_cast<const char *>(m_receive), length);
        frame[4] = 0;
        InvokerHelper *invoker = InvokerHelper::instance();
        if (!invoker)
            continue;
        ZVideoProtocol *self = this;
        invoker->execute([gate = jobGate(), self, frame, peer] {
            runWhenNoOperationRuns([gate, self, frame, peer] { gate->run([&] { self->dispatchFrame(frame, peer); }); });
        });
    }
}

void ZVideoProtocol::clearReply()
{
    std::memset(m_reply, 0, sizeof m_reply);
}

bool ZVideoProtocol::sendReply()
{
    int length = m_reply[3] + 256 * m_reply[4];
    if (length < kMinFrame || length > kBufferSize)
        return false;
    m_reply[0] = 0x14;
    m_reply[length - 3] = byteSum(reinterpret_cast<const char *>(m_reply), 0, length - 3);
    m_reply[length - 2] = 0x0D;
    m_reply[length - 1] = 0x0A;
    m_lastReply = QByteArray(reinterpret_cast<const char *>(m_reply), length);
    return write(m_lastReply.constData(), length, m_peer);
}

void ZVideoProtocol::echo(const QByteArray &frame)
{
    clearReply();
    std::memcpy(m_reply, frame.constData(), size_t(qMin(frame.size(), int(kBufferSize))));
    m_reply[4] = 0;
}

bool ZVideoProtocol::ack(int code, int length, const QList<quint8> &bytes)
{
    clearReply();
    m_reply[1] = 0; // the group is set by the caller when it is not 0
    m_reply[2] = quint8(code);
    m_reply[3] = quint8(length & 0xFF);
    m_reply[4] = quint8(length >> 8);
    for (int i = 0; i < bytes.size() && 5 + i < length - 3; ++i)
        m_reply[5 + i] = bytes.at(i);
    return sendReply();
}

quint8 ZVideoProtocol::arg(const QByteArray &frame, int index) const
{
    // Arguments end before the sum; anything past them reads 0
    const int end = frame.size() - 3;
    return index >= 0 && index < end ? quint8(frame.at(index)) : 0;
}

int ZVideoProtocol::deviceTypeNow() const
{
    ZControlDev *dev = device();
    return dev ? dev->deviceType() : 0;
}

QByteArray ZVideoProtocol::toLocalBytes(const QString &name)
{
    static QTextCodec *codec = QTextCodec::codecForName("GB18030");
    QByteArray bytes = codec ? codec->fromUnicode(name) : name.toLocal8Bit();
    if (bytes.size() <= kMaxName)
        return bytes;
    // Cut at a whole character
    QString cut = name;
    while (!cut.isEmpty() && (codec ? codec->fromUnicode(cut) : cut.toLocal8Bit()).size() > kMaxName)
        cut.chop(1);
    return codec ? codec->fromUnicode(cut) : cut.toLocal8Bit();
}

bool ZVideoProtocol::appendNameEntry(quint8 *buffer, int index, int &pos, const QString &name, int end)
{
    const QByteArray bytes = toLocalBytes(name);
    if (pos + 3 + bytes.size() > end)
        return false;
    buffer[pos++] = quint8(index & 0xFF);
    buffer[pos++] = 0x80;
    buffer[pos++] = quint8(bytes.size());
    std::memcpy(buffer + pos, bytes.constData(), size_t(bytes.size()));
    pos += bytes.size();
    return true;
}

void ZVideoProtocol::customEvent(QEvent *event)
{
    const int id = int(event->type());
    const bool heard = zmsg::read<ZMsg::ProjectCreating>(event) || zmsg::read<ZMsg::ProjectTooOld>(event)
                       || zmsg::read<ZMsg::ProjectTooNew>(event) || zmsg::read<ZMsg::ProjectOpenRefused>(event)
                       || zmsg::read<ZMsg::ProjectOpened>(event)
                       || zmsg::read<ZMsg::ProjectClosed>(event);
    if (!heard)
        return;
    event->accept();
    // The shared state belongs to the main thread; a serial console's protocol lives on the
    // serial device manager's thread
    auto apply = [id] {
        switch (id) {
        case ZMsg::ProjectCreating:
            g_openOutcome = true;
            g_openDone = true;
            break;
        case ZMsg::ProjectTooOld:
        case ZMsg::ProjectTooNew:
        case ZMsg::ProjectOpenRefused:
            // Refused: the file could not be used, or the window would not open it
            g_openOutcome = false;
            g_openDone = true;
            break;
        case ZMsg::ProjectOpened:
            // The document has become open
            g_openOutcome = true;
            g_openDone = true;
            break;
        default:
            g_openDone = false;
            break;
        }
    };
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        apply();
    else if (InvokerHelper *invoker = InvokerHelper::instance())
        invoker->execute(apply);
}

bool ZVideoProtocol::sendOmniSwitch(bool on)
{
    clearReply();
    const quint8 head[] = {0x14, 0xFF, 0xF1, 0x0A, 0x00, quint8(on ? 0xAA : 0x00), 0x00};
    std::memcpy(m_reply, head, sizeof head);
    return sendReply();
}

bool ZVideoProtocol::sendOmniResolution(int index)
{
    clearReply();
    const quint8 head[] = {0x14, 0xFF, 0xF3, 0x0A, 0x00, quint8(index), 0x00};
    std::memcpy(m_reply, head, sizeof head);
    return sendReply();
}
