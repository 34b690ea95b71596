#include "drivers/external/ltc/zaudioinworker.h"

#include <QAudioInput>

namespace {

constexpr int kPollMs = 30;
constexpr int kLostMs = 100;

ZAudioInWorker::SampleSource &sampleSource()
{
    static ZAudioInWorker::SampleSource source;
    return source;
}

} // namespace

void ZAudioInWorker::setSampleSource(SampleSource source)
{
    sampleSource() = std::move(source);
}

ZAudioInWorker::ZAudioInWorker(int id, const QAudioFormat &format, const QAudioDeviceInfo &device)
    : m_id(id)
    , m_format(format)
    , m_device(device)
    , m_pollTimer(this)
    , m_watchdog(this)
{
    m_pollTimer.setInterval(kPollMs);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    m_watchdog.setSingleShot(true);
    m_watchdog.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &ZAudioInWorker::onAudioInReady);
    connect(&m_watchdog, &QTimer::timeout, this, &ZAudioInWorker::onWatchdog);
    connect(this, &ZAudioInWorker::sStartParserTimer, this, &ZAudioInWorker::startParserTimer, Qt::QueuedConnection);
    connect(this, &ZAudioInWorker::sStopParserTimer, this, &ZAudioInWorker::stopParserTimer, Qt::QueuedConnection);
}

ZAudioInWorker::~ZAudioInWorker()
{
    if (m_input)
        m_input.load()->stop();
}

bool ZAudioInWorker::isRunning() const
{
    if (!m_input)
        return false;
    const QAudio::State state = m_input.load()->state();
    return state == QAudio::ActiveState || state == QAudio::IdleState;
}

bool ZAudioInWorker::startInput()
{
    // Made here: the backend's own objects stay in the thread that makes the input
    if (!m_input)
        m_input = new QAudioInput(m_device, m_format, this);
    m_io = m_input.load()->start();
    if (!m_io || !isRunning()) {
        m_errorText = QStringLiteral("ZAudioInWorker::open: audioIn start failed!");
        m_input.load()->stop();
        return false;
    }
    if (sampleSource()) {
        if (QIODevice *source = sampleSource()(m_device.deviceName()))
            m_io = source;
    }
    m_receiving = false;
    emit sStartParserTimer();
    return true;
}

bool ZAudioInWorker::stopInput()
{
    if (!m_input)
        return true;
    m_input.load()->stop();
    if (m_input.load()->state() != QAudio::StoppedState) {
        m_errorText = QStringLiteral("ZAudioInWorker::close: audioIn stop failed!");
        return false;
    }
    m_io = nullptr;
    m_receiving = false;
    emit sStopParserTimer();
    return true;
}

void ZAudioInWorker::startParserTimer()
{
    m_pollTimer.start();
}

void ZAudioInWorker::stopParserTimer()
{
    m_pollTimer.stop();
    m_watchdog.stop();
}

void ZAudioInWorker::onAudioInReady()
{
    if (!m_io)
        return;
    const QByteArray bytes = m_io->readAll();
    // Two channels of one byte: an odd read is no whole sample frame
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return;
    // The right channel only in reads where the left gave no frame; skipped, it starts afresh
    if (!feedChannel(bytes, 0, m_left))
        feedChannel(bytes, 1, m_right);
    else
        m_right.dropFrame();
}

bool ZAudioInWorker::feedChannel(const QByteArray &bytes, int offset, LtcDecoder &decoder)
{
    bool gave = false;
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    for (int i = offset; i < bytes.size(); i += 2) {
        decoder.feed(data[i]);
        if (!decoder.ready())
            continue;
        if (!m_receiving) {
            m_receiving = true;
            emit timeCodeReady(TCPacket(), Started, ECD_ID(m_id));
        }
        emit timeCodeReady(decoder.time(), Frame, ECD_ID(m_id));
        m_watchdog.start(kLostMs);
        decoder.clearReady();
        gave = true;
    }
    return gave;
}

void ZAudioInWorker::onWatchdog()
{
    m_receiving = false;
    emit timeCodeReady(TCPacket(), Lost, ECD_ID(m_id));
}
