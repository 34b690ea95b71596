#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>

#include "drivers/external/ltc/ltcdecoder.h"
#include "base/core/zexternalcontroltypes.h"

class QAudioInput;
class QIODevice;

// One usable audio input of the timecode device: reads its samples every 30 ms, decodes the left
// channel (the right one only in reads where the left gave no frame) and reports frames, the
// start of timecode and its loss 100 ms after the last frame. Lives in the device's thread; the
// input is started and stopped there too (through blocking calls from the device).
class ZAudioInWorker : public QObject
{
    Q_OBJECT

public:
    // Message types of timeCodeReady.
    enum MessageType { Frame = 0, Started = 1, Lost = 2 };

    ZAudioInWorker(int id, const QAudioFormat &format, const QAudioDeviceInfo &device);
    ~ZAudioInWorker() override;

    int id() const { return m_id; }
    QAudioDeviceInfo device() const { return m_device; }
    QString errorText() const { return m_errorText; }
    // Whether the input runs (active or idle). Any thread.
    bool isRunning() const;
    // Where the samples of a started input are read from in place of the audio system's buffer,
    // when it gives a device for the input's name (a test paces its signal by the reads). Set
    // before inputs start; null for the audio system alone.
    using SampleSource = std::function<QIODevice *(const QString &deviceName)>;
    static void setSampleSource(SampleSource source);

public slots:
    // Starts the input in pull mode; false with the error text when it does not run afterwards.
    // The worker's thread.
    bool startInput();
    // Stops the input; false with the error text when it is not stopped afterwards. The
    // worker's thread.
    bool stopInput();
    // Reads and decodes what the input has; the poll timer's slot.
    void onAudioInReady();
    void startParserTimer();
    void stopParserTimer();

signals:
    void timeCodeReady(TCPacket ltc, int type, ECD_ID id);
    void sStartParserTimer();
    void sStopParserTimer();

private:
    // Feeds one channel's samples (offset 0 left, 1 right); true when it gave a frame.
    bool feedChannel(const QByteArray &bytes, int offset, LtcDecoder &decoder);
    void onWatchdog();

    const int m_id;
    const QAudioFormat m_format;
    const QAudioDeviceInfo m_device;
    std::atomic<QAudioInput *> m_input{nullptr};
    QPointer<QIODevice> m_io;
    LtcDecoder m_left;
    LtcDecoder m_right;
    bool m_receiving = false;
    QTimer m_pollTimer;
    QTimer m_watchdog;
    QString m_errorText;
};
