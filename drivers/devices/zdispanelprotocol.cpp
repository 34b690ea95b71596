#include "drivers/devices/zdispanelprotocol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <chrono>

#include "drivers/devices/zcontroldev.h"
#include "drivers/devices/zdevlog.h"
#include "base/core/zinvokerhelper.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "model/stage/zscreendetector.h"
#include "model/stage/st_displayoutputstru.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int kCaptureType = MT_CaptureCard;
const QByteArray kTail = QByteArray::fromHex("cc33c33c");

struct Row
{
    QRect indicator;
    QRect text;
    QRect activeText;
};
const Row kInputs[2] = {{{25, 152, 17, 17}, {47, 152, 73, 15}, {47, 153, 73, 14}},
                        {{25, 186, 17, 17}, {49, 187, 71, 19}, {49, 187, 71, 19}}};
const QRect kOutputHeaders[4] = {{160, 142, 55, 18}, {240, 142, 55, 18}, {160, 189, 55, 18}, {240, 189, 55, 18}};
const QRect kOutputTexts[4] = {{155, 166, 75, 18}, {235, 166, 75, 18}, {155, 206, 75, 18}, {235, 206, 75, 18}};

qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}
} // namespace

ZDispanelProtocol::ZDispanelProtocol(ZControlDev *device)
    : ZDevProtocol(device)
    , m_startTime(nowSeconds())
{
    greet();
    m_running = true;
    if (device)
        connect(device, &ZControlDev::deviceStateChanged, this, [this](int state, const QString &) { onDeviceState(state); },
                Qt::DirectConnection);
    // The screen detector is made and lives on the main thread
    ZDispanelProtocol *self = this;
    auto watchScreens = [gate = jobGate(), self] {
        gate->run([self] {
            ZScreenDetector *screens = ZScreenDetector::instance();
            if (!screens)
                return;
            connect(screens, &ZScreenDetector::screenCountChanged, self, &ZDispanelProtocol::screenChanged);
            connect(screens, &ZScreenDetector::screenWorkSizeChanged, self, &ZDispanelProtocol::screenChanged);
        });
    };
    if (InvokerHelper *invoker = InvokerHelper::instance())
        invoker->execute(watchScreens);
    requestSnapshot();
}

ZDispanelProtocol::~ZDispanelProtocol()
{
    stop();
}

void ZDispanelProtocol::stop()
{
    m_running = false;
    if (m_pageThread.joinable())
        m_pageThread.join();
}

QByteArray ZDispanelProtocol::coordinate(int value)
{
    value = qMax(0, value);
    QByteArray pair;
    pair.append(char(quint8(value / 255))).append(char(quint8(value % 255)));
    return pair;
}

QByteArray ZDispanelProtocol::greetingFrame()
{
    return QByteArray::fromHex("aa00") + kTail;
}

QByteArray ZDispanelProtocol::powerFrame(bool on)
{
    QByteArray frame = QByteArray::fromHex("aa70");
    frame.append(char(on ? 1 : 0));
    return frame + kTail;
}

QByteArray ZDispanelProtocol::fillFrame(int code, const QRect &rect)
{
    const int left = rect.x(), top = rect.y();
    QByteArray frame = QByteArray::fromHex("aa71");
    frame.append(char(quint8(code)));
    frame += coordinate(left) + coordinate(top) + coordinate(left + rect.width()) + coordinate(top + rect.height())
        + coordinate(left) + coordinate(top);
    return frame + kTail;
}

QByteArray ZDispanelProtocol::textFrame(int x, int y, const char *attributes, const QString &text)
{
    QByteArray frame = QByteArray::fromHex("aa98");
    frame += coordinate(x) + coordinate(y);
    const QStringList values = QString::fromLatin1(attributes).split(QLatin1Char(','));
    for (int i = 0; i < 7; ++i)
        frame.append(char(quint8(i < values.size() ? values.at(i).toInt() : 0)));
    frame += text.toLatin1();
    return frame + kTail;
}

int ZDispanelProtocol::levelCode(int percent)
{
    if (percent < 70)
        return 2;
    return percent < 90 ? 3 : 4;
}

int ZDispanelProtocol::barWidth(int percent)
{
    return qBound(0, percent, 100) * 75 / 100;
}

QString ZDispanelProtocol::uptimeText(qint64 seconds)
{
    seconds = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg((seconds / 3600) % 24, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QList<QByteArray> ZDispanelProtocol::pageFrames(qint64 uptime, int cpu, int memory, const Snapshot &snapshot,
                                                Cache *cache)
{
    QList<QByteArray> frames;
    frames << fillFrame(1, QRect(15, 78, 106, 17)) << textFrame(20, 79, kLabelAttributes, uptimeText(uptime));
    auto load = [&](int value, int *cached, int labelTop, int labelHeight, int barTop) {
        if (value == *cached)
            return;
        *cached = value;
        frames << fillFrame(1, QRect(277, labelTop, 118, labelHeight))
               << textFrame(277, labelTop, kLabelAttributes, QString::number(value) + QLatin1Char('%'))
               << fillFrame(1, QRect(192, barTop, 75, 10))
               << fillFrame(levelCode(value), QRect(192, barTop, barWidth(value), 10));
    };
    load(cpu, &cache->cpu, 66, 14, 67);
    load(memory, &cache->memory, 89, 21, 90);
    for (int row = 0; row < 2; ++row) {
        const Row &r = kInputs[row];
        if (row < snapshot.inputs.size()) {
            frames << fillFrame(5, r.indicator) << fillFrame(5, r.indicator) << fillFrame(5, r.activeText)
                   << textFrame(r.activeText.x(), r.activeText.y(), kResolutionAttributes, snapshot.inputs.at(row));
        } else {
            frames << fillFrame(4, r.indicator) << fillFrame(4, r.indicator) << fillFrame(4, r.text);
        }
    }
    if (cache->outputs == -1) {
        cache->outputs = snapshot.outputs.size();
        for (int box = 0; box < 4; ++box) {
            if (box < snapshot.outputs.size()) {
                frames << fillFrame(5, kOutputHeaders[box]) << fillFrame(5, kOutputTexts[box])
                       << textFrame(kOutputTexts[box].x(), kOutputTexts[box].y(), kResolutionAttributes,
                                    snapshot.outputs.at(box));
            } else {
                frames << fillFrame(4, kOutputHeaders[box]) << fillFrame(4, kOutputTexts[box]);
            }
        }
    }
    return frames;
}

ZDispanelProtocol::Snapshot ZDispanelProtocol::readSnapshot()
{
    Snapshot snapshot;
    if (ZMediaManager *media = ZMediaManager::instance()) {
        for (ZMediaItemBase *item : media->itemsOfTypes(kCaptureType))
            snapshot.inputs << QStringLiteral("%1x%2").arg(item->info().width).arg(item->info().height);
    }
    if (ZMonitorManager *monitors = ZMonitorManager::instance()) {
        // Every output but the one marked primary: a mirror of its size and place stays listed
        for (const st_DisplayOutputStru &record : monitors->displayOutputRecords()) {
            if (record.primary)
                continue;
            const QRect rect = record.desktopRect();
            snapshot.outputs << QStringLiteral("%1x%2").arg(rect.width()).arg(rect.height());
        }
    }
    return snapshot;
}

void ZDispanelProtocol::greet()
{
    if (m_running.load())
        return;
    send(greetingFrame());
    setPower(true);
}

void ZDispanelProtocol::setPower(bool on)
{
    send(powerFrame(on));
}

void ZDispanelProtocol::powerOff()
{
    setPower(false);
    m_resetCache = true;
}

void ZDispanelProtocol::screenChanged()
{
    m_resetOutputs = true;
    requestSnapshot();
}

void ZDispanelProtocol::parseData(const QByteArray &, const QByteArray &)
{
    zDevLog(QStringLiteral("Nimbus服务器"));
    setPower(true);
    bool expected = false;
    if (m_started.compare_exchange_strong(expected, true))
        m_pageThread = std::thread([this] { pageLoop(); });
}

void ZDispanelProtocol::onDeviceState(int state)
{
    if (state == 3) {
        m_resetCache = true;
        greet();
    } else if (state == 0 || state == 2 || state == 4) {
        m_running = false;
    }
}

void ZDispanelProtocol::pageLoop()
{
    m_busy = true;
    for (int pass = 0; m_running.load(); ++pass) {
        if (pass % kPassesPerPage == 0)
            drawPage();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
    }
    m_busy = false;
}

void ZDispanelProtocol::drawPage()
{
    if (m_resetCache.exchange(false))
        m_cache = Cache();
    if (m_resetOutputs.exchange(false))
        m_cache.outputs = -1;
    Snapshot snapshot;
    {
        QMutexLocker lock(&m_shared->mutex);
        snapshot = m_shared->snapshot;
    }
    for (const QByteArray &frame : pageFrames(nowSeconds() - m_startTime, cpuLoad(), memoryLoad(), snapshot, &m_cache))
        send(frame);
    requestSnapshot();
}

void ZDispanelProtocol::requestSnapshot()
{
    // The job keeps only the shared state, so it is harmless after the protocol is gone
    std::weak_ptr<Shared> weak = m_shared;
    auto job = [weak] {
        const Snapshot fresh = readSnapshot();
        if (std::shared_ptr<Shared> shared = weak.lock()) {
            QMutexLocker lock(&shared->mutex);
            shared->snapshot = fresh;
        }
    };
    if (InvokerHelper *invoker = InvokerHelper::instance())
        invoker->execute(job);
}

void ZDispanelProtocol::send(const QByteArray &frame)
{
    write(frame.constData(), frame.size(), QByteArray());
}
