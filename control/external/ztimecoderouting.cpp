#include "ztimecoderouting.h"

#include "istagedirectory.h"
#include "zanydataevent.h"
#include "zaudioin.h"
#include "zconfiger.h"
#include "zexternalcontrolinvoker.h"
#include "zmediamanager.h"
#include "zmidiout.h"
#include "zmiditimecodesender.h"
#include "zmsgengine.h"
#include "zorvanecategory.h"
#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"

namespace ztimecoderouting {
constexpr int SettingsChanged = 1102;
constexpr int ProgramCalled = 1254;
constexpr int StagePlayState = 2114;
const QString ModeKey = QStringLiteral("TimeCodeMode");
const QString LinearKey = QStringLiteral("LTCDeviceName");
const QString OutputsKey = QStringLiteral("MTCOutDevs");
// Set once the linear input exists: it is made only where it is the source
bool linearMade = false;

ZStageItem *outputStage()
{
    IStageDirectory *stages = stageDirectory();
    return stages ? stages->findStage(ZStageIds::OutputStage) : nullptr;
}
} // namespace ztimecoderouting

using namespace ztimecoderouting;

ZTimeCodeRouting::ZTimeCodeRouting()
{
    autoRelease = true;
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
        for (int id : {SettingsChanged, ProgramCalled, StagePlayState})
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
            m_sender.reset();
            m_followed = nullptr;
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

void ZTimeCodeRouting::customEvent(QEvent *event)
{
    auto *message = dynamic_cast<ZAnyDataEvent *>(event);
    switch (int(event->type())) {
    case SettingsChanged: {
        const QStringList keys = message ? message->value<QStringList>() : QStringList();
        if (keys.contains(ModeKey) || keys.contains(LinearKey))
            applyLinearInput();
        if (keys.contains(OutputsKey))
            applyOutputs();
        break;
    }
    case ProgramCalled: followOutputStage(false); break;
    case StagePlayState: {
        // Only the output stage's states: found by its GUID, as a queued message may outlive it
        ZSafeObject *sender = message && !message->senderGuid.isEmpty()
                                  ? ZSafeObjectRegistry::instance()->find(message->senderGuid)
                                  : nullptr;
        if (sender && sender == static_cast<ZSafeObject *>(outputStage()))
            followOutputStage(true);
        break;
    }
    default: break;
    }
}
