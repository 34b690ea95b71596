#pragma once

#include <QAudioFormat>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QThread>

#include "drivers/external/ltc/ltcdecoder.h"
#include "drivers/external/zexternalcontroldevice.h"
#include "base/core/zinstance.h"

class QAudioDeviceInfo;
class ZAudioInWorker;

// The linear-timecode input (type 5): every audio input that takes 44100 Hz, two channels of
// unsigned 8-bit samples is one device, its id (an int) its place in that list. An open input is
// read and decoded in the device's own thread; timecodeAction comes on the main thread with the
// message type 0 per frame, 1 when timecode starts and 2 when it is lost. With "TimeCodeMode" 1
// the input named "LTCDeviceName" is opened whenever the list changes. Failures set the error
// text. open, close, isOpened and updateDevices run on the main thread.
class ZV_EXPORT ZAudioIn : public ZExternalControlDevice, public Instance<ZAudioIn>
{
    Q_OBJECT
    friend class Instance<ZAudioIn>;

public:
    ~ZAudioIn() override;

    // Starts the input of that id; true when it runs (also when it already did).
    bool open(const ECD_ID &id) override;
    // Stops it; true when it is stopped (also when it was not open).
    bool close(const ECD_ID &id) override;
    // Whether the input of that id runs; false with the error text for a bad id.
    bool isOpened(const ECD_ID &id) override;
    // Refreshes the list of usable inputs (see the class comment); the same list changes nothing.
    void updateDevices() override { enumerate(); }
    void enumerate();

    // The format every input is read in.
    static QAudioFormat ltcFormat();
    // The names of the machine's inputs that take that format, in the order of their ids; the
    // device need not exist.
    static QStringList inputNames();

private slots:
    void onTimeCodeReady(TCPacket ltc, int type, ECD_ID id);

private:
    ZAudioIn();
    enum Lookup { BadId, Missing, Found };
    // The worker of the id; a null or non-int id sets the operation's error text.
    Lookup lookUp(const ECD_ID &id, const char *operation, ZAudioInWorker **worker);
    void releaseWorkers();

    QThread m_thread;
    QAudioFormat m_format;
    QList<QAudioDeviceInfo> m_inputs;
    QMap<int, ZAudioInWorker *> m_workers;
};
