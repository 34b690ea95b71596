#include "drivers/external/ztimecoderouting.h"

#include <QElapsedTimer>
#include <QMutex>

#include "model/show/istagedirectory.h"
#include "drivers/external/ltc/zaudioin.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/external/zexternalcontrolinvoker.h"
#include "model/media/zmediamanager.h"
#include "drivers/external/midi/zmidiout.h"
#include "drivers/external/midi/zmiditimecodesender.h"
#include "base/core/zmsgengine.h"
#include "base/core/zorvanecategory.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/stage/zstageitem.h"

namespace ztimecoderouting {
// How often a followed file's position is read, and the difference that counts as a jump
constexpr int SampleMs = 200;
constexpr qint64 JumpMs = 100;
const QString ModeKey = QStringLiteral("TimeCodeMode");
const QString LinearKey = QStringLiteral("LTCDeviceName");
const QString OutputsKey = QStringLiteral("MTCOutDevs");
const QString ObjectKey = QStringLiteral("MTCOutObj");
const QString RateKey = QStringLiteral("MTCOutFPS");
// Set once the linear input exists: it is made only where it is the source
bool linearMade = false;

ZStageItem *outputStage()
{
    IStageDirectory *stages = stageDirectory();
    return stages ? stages->findStage(ZStageIds::OutputStage) : nullptr;
}
} // namespace ztimecoderouting

using namespace ztimecoderouting;

// A followed file's time between readings of its position: the last reading carried on by a
// monotonic clock while the file plays. Read on the sender's worker thread.
struct ZFileTimeCodeClock
{
    mutable QMutex mutex;
    QElapsedTimer clock;
    qint64 base = 0;
    qint64 baseAt = 0;
    bool playing = false;

    ZFileTimeCodeClock() { clock.start(); }
    qint64 positionLocked() const { return base + (playing ? clock.elapsed() - baseAt : 0); }
    qint64 position() const
    {
        QMutexLocker lock(&mutex);
        return positionLocked();
    }
    void set(qint64 position)
    {
        base = position;
        baseAt = clock.elapsed();
    }
};

ZTimeCodeRouting::ZTimeCodeRouting()
{
    autoRelease = true;
    m_fileSampler.setInterval(SampleMs);
    connect(&m_fileSampler, &QTimer::timeout, this, [this] { sampleFilePosition(false); });
}

ZTimeCodeRouting::~ZTimeCodeRouting() = default;

QStringList ZTimeCodeRouting::outputNames()
{
    return ZConfiger::instance()->getConfigString(OutputsKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void ZTimeCodeRouting::start()
{
    if (!m_started) {
        m_started = true;
        ZMsgEngine *messages = ZMsgEngine::instance();
        for (int id : {ZMsg::SettingsChanged, ZMsg::ProgramCalled, ZMsg::StagePlayState,
                       ZMsg::ProgramFileChanged, ZMsg::FileTimeCodeSend, ZMsg::FileTimeCodeOffset})
            messages->subscribe(this, id);
    }
    applyLinearInput();
    applyOutputs();
}

void ZTimeCodeRouting::applyLinearInput()
{
    const bool linear = ZConfiger::instance()->getConfigInt(ModeKey) == 1;
    if (!linear && !linearMade)
        return;
    ZAudioIn *input = ZAudioIn::instance();
    if (!linearMade) {
        linearMade = true;
        ZExternalControlInvoker::instance()->addDevice(input);
    }
    const QString wanted = linear ? ZConfiger::instance()->getConfigString(LinearKey) : QString();
    const QMap<QString, QString> inputs = input->devices();
    ECD_ID named;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        if (linear && named.isNull() && it.value() == wanted)
            named = ECD_ID(it.key().toInt());
        else if (input->isOpened(ECD_ID(it.key().toInt())))
            input->close(ECD_ID(it.key().toInt()));
    }
    if (!linear)
        return;
    if (named.isNull())
        qCWarning(zorvaneCategory) << "Linear time code: no input named" << wanted;
    else if (!input->open(named))
        qCWarning(zorvaneCategory) << "Linear time code:" << input->errorText();
}

void ZTimeCodeRouting::applyOutputs()
{
    const QStringList names = outputNames();
    if (names.isEmpty()) {
        if (m_sender) {
            m_fileSampler.stop();
            disconnect(m_fileConnection);
            m_sender.reset();
            m_followed = nullptr;
            m_followedFile = nullptr;
            m_fileClock.reset();
            emit timeCodeSendEnable(false);
        }
        return;
    }
    ZMidiOut *out = ZMidiOut::instance();
    const QMap<QString, QString> ports = out->devices();
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        if (names.contains(it.value()) && !out->isOpened(ECD_ID(it.key())) && !out->open(ECD_ID(it.key())))
            qCWarning(zorvaneCategory) << "MIDI timecode output" << it.value() << "did not open";
    }
    out->setMidiOutDevState(ports.keys());
    if (m_sender)
        return;
    m_sender = std::make_unique<ZMidiTimeCodeSender>();
    connect(m_sender.get(), &ZMidiTimeCodeSender::timeCodeSendString, this, &ZTimeCodeRouting::timeCodeSendString);
    connect(m_sender.get(), &ZMidiTimeCodeSender::timeCodeSendEnable, this, &ZTimeCodeRouting::timeCodeSendEnable);
    m_followed = nullptr;
    followOutputStage(false);
    followMarkedFile(false);
}

void ZTimeCodeRouting::followOutputStage(bool stateChanged)
{
    if (!m_sender)
        return;
    ZStageItem *stage = outputStage();
    ZMediaManager *media = ZMediaManager::instance();
    ZPrePlanMediaItem *current = media ? media->currentRealPrePlan() : nullptr;
    if (current && !ZSafeObjectRegistry::instance()->isAlive(current))
        current = nullptr;
    const int state = stage ? stage->playState() : -1;
    if (current != m_followed.data()) {
        // A new pre-plan starts its own time, from Start when the stage already plays
        m_followed = current;
        m_sender->followPreplan(current);
        if (current && state == TCSnd_Playing)
            m_sender->onPreplanStateChanged(TCSnd_Playing);
    } else if (stateChanged && current && state >= 0 && state != m_stageState) {
        m_sender->onPreplanStateChanged(TCSnd_Stage_State(state));
    }
    m_stageState = state;
}

ZProgramFileItemBase *ZTimeCodeRouting::followedFile() const
{
    return m_followedFile.data();
}

void ZTimeCodeRouting::followMarkedFile(bool again)
{
    if (!m_sender)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    ZProgramFileItemBase *marked = nullptr;
    ZStageItem *stage = outputStage();
    if (stage && ZConfiger::instance()->getConfigInt(ObjectKey) == 1) {
        for (ZProgramItem *program : stage->programList()) {
            for (ZProgramFileItemBase *file : program->getAllFiles()) {
                if (registry->isAlive(file) && file->fileInfo()->bTimeCodeSnd) {
                    marked = file;
                    break;
                }
            }
            if (marked)
                break;
        }
    }
    const qint64 offset = marked ? marked->fileInfo()->llTimeCodeOffset : 0;
    if (!again && marked == m_followedFile.data() && offset == m_fileOffsetMs)
        return;

    // The file left behind stops its time where it was
    ZProgramFileItemBase *previous = m_followedFile.data();
    if (previous && registry->isAlive(previous) && previous != marked)
        m_sender->onProgFileStateChanged(PS_STOPED);
    disconnect(m_fileConnection);
    m_fileSampler.stop();
    m_followedFile = marked;
    m_fileOffsetMs = offset;
    if (!marked) {
        m_fileClock.reset();
        m_sender->followProgFile(nullptr, {}, 0);
        return;
    }
    m_fileClock = std::make_shared<ZFileTimeCodeClock>();
    std::shared_ptr<ZFileTimeCodeClock> clock = m_fileClock;
    m_sender->followProgFile(marked, [clock] { return clock->position(); }, offset);
    m_fileConnection = connect(marked, &ZProgramFileItemBase::playStateChanged, this, &ZTimeCodeRouting::onFileState);
    m_fileSampler.start();
    // A file that already plays starts its time as if it had just opened
    const int state = marked->playState();
    sampleFilePosition(true);
    if (state == PS_PLAYING || state == PS_PAUSED || state == PS_OPENED || state == PS_SEEK_COMPLETE)
        m_sender->onProgFileStateChanged(PS_OPENED);
    if (state == PS_PLAYING)
        onFileState(PS_PLAYING);
}

void ZTimeCodeRouting::onFileState(int state)
{
    if (!m_sender || !m_fileClock || !m_followedFile)
        return;
    {
        // Held where it stands until the next reading
        QMutexLocker lock(&m_fileClock->mutex);
        m_fileClock->set(m_fileClock->positionLocked());
        // A seek leaves a playing file playing
        m_fileClock->playing = state == PS_PLAYING || (state == PS_SEEK_COMPLETE && m_fileClock->playing);
    }
    sampleFilePosition(state != PS_PLAYING);
    if (state == PS_STOPED) {
        QMutexLocker lock(&m_fileClock->mutex);
        m_fileClock->set(0);
    }
    m_sender->onProgFileStateChanged(state);
}

void ZTimeCodeRouting::sampleFilePosition(bool force)
{
    ZProgramFileItemBase *file = m_followedFile.data();
    qint64 position = 0;
    if (!m_fileClock || !file || !ZSafeObjectRegistry::instance()->isAlive(file) || !file->readPosition(position))
        return;
    position = std::max<qint64>(0, position);
    QMutexLocker lock(&m_fileClock->mutex);
    if (force || std::abs(position - m_fileClock->positionLocked()) > JumpMs)
        m_fileClock->set(position);
}

void ZTimeCodeRouting::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged: {
        const QStringList keys = zmsg::read<ZMsg::SettingsChanged>(event).value_or(QStringList());
        if (keys.contains(ModeKey) || keys.contains(LinearKey))
            applyLinearInput();
        if (keys.contains(OutputsKey))
            applyOutputs();
        if (m_sender && keys.contains(RateKey))
            m_sender->applyRate();
        if (keys.contains(ObjectKey))
            followMarkedFile(true);
        break;
    }
    case ZMsg::ProgramCalled:
        followOutputStage(false);
        followMarkedFile(false);
        break;
    // A file's settings changed (its mark among them) or the settings page told of its mark
    case ZMsg::ProgramFileChanged:
    case ZMsg::FileTimeCodeSend:
    case ZMsg::FileTimeCodeOffset: followMarkedFile(false); break;
    case ZMsg::StagePlayState: {
        // Only the output stage's states: found by its GUID, as a queued message may outlive it
        const QString senderGuid = zmsg::senderGuidOf<ZMsg::StagePlayState>(event);
        ZSafeObject *sender = senderGuid.isEmpty() ? nullptr : ZSafeObjectRegistry::instance()->find(senderGuid);
        if (sender && sender == static_cast<ZSafeObject *>(outputStage())) {
            followOutputStage(true);
            followMarkedFile(false);
        }
        break;
    }
    default: break;
    }
}
