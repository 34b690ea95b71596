#include "drivers/external/ltc/zaudioin.h"

#include <QAudioDeviceInfo>

#include "drivers/external/ltc/zaudioinworker.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zorvanecategory.h"

ZAudioIn::ZAudioIn()
{
    autoRelease = true;
    setType(ECD_AudioIn);
    registerExternalControlMetaTypes();
    qRegisterMetaType<TCPacket>("TCPacket");
    m_format = ltcFormat();
    m_thread.setObjectName(QStringLiteral("ZAudioIn"));
    m_thread.start(QThread::InheritPriority);
    enumerate();
}

ZAudioIn::~ZAudioIn()
{
    releaseWorkers();
    m_thread.quit();
    m_thread.wait();
}

QAudioFormat ZAudioIn::ltcFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleSize(8);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::UnSignedInt);
    return format;
}

QStringList ZAudioIn::inputNames()
{
    const QAudioFormat format = ltcFormat();
    QStringList names;
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (info.isFormatSupported(format))
            names << info.deviceName();
    }
    return names;
}

void ZAudioIn::releaseWorkers()
{
    for (ZAudioInWorker *worker : qAsConst(m_workers)) {
        disconnect(worker, nullptr, this, nullptr);
        // The input and its timers belong to the worker's thread: stopped and deleted there
        if (m_thread.isRunning())
            QMetaObject::invokeMethod(worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
        else
            delete worker;
    }
    m_workers.clear();
}

void ZAudioIn::enumerate()
{
    QList<QAudioDeviceInfo> inputs;
    for (const QAudioDeviceInfo &info : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (info.isFormatSupported(m_format))
            inputs.append(info);
    }
    bool same = inputs.size() == m_inputs.size();
    for (int i = 0; same && i < inputs.size(); ++i)
        same = inputs.at(i) == m_inputs.at(i);
    if (same)
        return;

    releaseWorkers();
    m_inputs = inputs;
    QMap<QString, QString> names;
    for (int n = 0; n < m_inputs.size(); ++n) {
        names.insert(QString::number(n), m_inputs.at(n).deviceName());
        auto *worker = new ZAudioInWorker(n, m_format, m_inputs.at(n));
        worker->moveToThread(&m_thread);
        m_workers.insert(n, worker);
    }
    setDevices(names);

    if (ZConfiger::instance()->getConfigInt(QStringLiteral("TimeCodeMode")) == 1) {
        const QString wanted = ZConfiger::instance()->getConfigString(QStringLiteral("LTCDeviceName"));
        ECD_ID id;
        for (int n = 0; n < m_inputs.size(); ++n) {
            if (m_inputs.at(n).deviceName() == wanted) {
                id = n;
                break;
            }
        }
        open(id);
    }
    emit deviceChanged(ECD_AudioIn);
}

ZAudioIn::Lookup ZAudioIn::lookUp(const ECD_ID &id, const char *operation, ZAudioInWorker **worker)
{
    *worker = nullptr;
    if (id.isNull()) {
        setErrorText(QStringLiteral("ZAudioIn::%1: ECD_ID is null!").arg(QLatin1String(operation)));
        return BadId;
    }
    bool isInt = false;
    const int n = id.toInt(&isInt);
    if (!isInt) {
        setErrorText(QStringLiteral("ZAudioIn::%1: ECD_ID is not int type!").arg(QLatin1String(operation)));
        return BadId;
    }
    *worker = m_workers.value(n);
    return *worker ? Found : Missing;
}

bool ZAudioIn::open(const ECD_ID &id)
{
    ZAudioInWorker *worker = nullptr;
    const Lookup found = lookUp(id, "open", &worker);
    if (found == Missing)
        setErrorText(QStringLiteral("ZAudioIn::open: audioIn is not exist!"));
    if (found != Found)
        return false;
    if (worker->isRunning()) {
        qCDebug(zorvaneCategory) << "ZAudioIn::open: device is opened!";
        return true;
    }
    // The input and its timers live in the worker's thread: started there, the caller waiting
    bool started = false;
    QMetaObject::invokeMethod(worker, &ZAudioInWorker::startInput, Qt::BlockingQueuedConnection, &started);
    if (!started) {
        setErrorText(QStringLiteral("ZAudioIn::open: audioIn start failed!"));
        return false;
    }
    connect(worker, &ZAudioInWorker::timeCodeReady, this, &ZAudioIn::onTimeCodeReady, Qt::UniqueConnection);
    emit deviceOpended(ECD_AudioIn, id);
    return true;
}

bool ZAudioIn::close(const ECD_ID &id)
{
    ZAudioInWorker *worker = nullptr;
    const Lookup found = lookUp(id, "close", &worker);
    if (found == BadId)
        return false;
    if (found == Missing || !worker->isRunning()) {
        qCDebug(zorvaneCategory) << "ZAudioIn::close: device not open!";
        return true;
    }
    bool stopped = false;
    QMetaObject::invokeMethod(worker, &ZAudioInWorker::stopInput, Qt::BlockingQueuedConnection, &stopped);
    if (!stopped)
        return false;
    disconnect(worker, &ZAudioInWorker::timeCodeReady, this, &ZAudioIn::onTimeCodeReady);
    emit deviceClosed(ECD_AudioIn, id);
    return true;
}

bool ZAudioIn::isOpened(const ECD_ID &id)
{
    ZAudioInWorker *worker = nullptr;
    const Lookup found = lookUp(id, "isOpened", &worker);
    if (found == Missing)
        setErrorText(QStringLiteral("ZAudioIn::isOpened: audioIn is null!"));
    return found == Found && worker->isRunning();
}

void ZAudioIn::onTimeCodeReady(TCPacket ltc, int type, ECD_ID id)
{
    emit timecodeAction(ECD_AudioIn, id, type, ltc.fpsType, ltc.hour, ltc.min, ltc.sec, ltc.frame);
}
