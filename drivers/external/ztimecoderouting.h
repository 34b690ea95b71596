#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

class ZMidiTimeCodeSender;
class ZPrePlanMediaItem;
class ZProgramFileItemBase;
struct ZFileTimeCodeClock;

// Puts the time-code settings into effect, at start and whenever message 1102 names one of them:
// with "TimeCodeMode" 1 the linear time-code input is registered and only its input named
// "LTCDeviceName" runs (any other mode stops every input); while "MTCOutDevs" names an output,
// those outputs are opened, the others closed, and a MIDI timecode sender follows the output
// stage: its current pre-plan and its play states (message 2114, a call: 1254) with "MTCOutObj" 0,
// or with "MTCOutObj" 1 the file of the stage's programs marked to send ("bTimeCodeSnd"), its play
// states and its position. The MIDI input reads "TimeCodeMode" and "MTCDeviceName" by itself.
// Main thread.
class ZV_EXPORT ZTimeCodeRouting : public QObject, public Instance<ZTimeCodeRouting>
{
    Q_OBJECT
    friend class Instance<ZTimeCodeRouting>;

public:
    ~ZTimeCodeRouting() override;

    // Applies every time-code setting and starts following the messages; later calls apply again.
    void start();
    // The sender while an output is named; null otherwise.
    ZMidiTimeCodeSender *sender() const { return m_sender.get(); }
    // The output names "MTCOutDevs" holds (comma-separated, empty parts dropped).
    static QStringList outputNames();
    // The program file whose time is sent; null when none.
    ZProgramFileItemBase *followedFile() const;

signals:
    // The sender's texts, for the program editing area.
    void timeCodeSendString(QString text);
    void timeCodeSendEnable(bool enable);

protected:
    void customEvent(QEvent *event) override;

private:
    ZTimeCodeRouting();
    void applyLinearInput();
    void applyOutputs();
    // The output stage's current pre-plan followed, its play state handed on.
    void followOutputStage(bool stateChanged);
    // The marked file of the output stage's programs followed ("MTCOutObj" 1), its state handed on.
    void followMarkedFile(bool again);
    void onFileState(int state);
    // The followed file's position read anew; a jump moves the clock, a small drift does not.
    void sampleFilePosition(bool force);

    bool m_started = false;
    std::unique_ptr<ZMidiTimeCodeSender> m_sender;
    QPointer<ZPrePlanMediaItem> m_followed;
    int m_stageState = -1;
    QPointer<ZProgramFileItemBase> m_followedFile;
    qint64 m_fileOffsetMs = 0;
    // Shared with the sender's worker thread, which reads the file's time from it
    std::shared_ptr<ZFileTimeCodeClock> m_fileClock;
    QTimer m_fileSampler;
    QMetaObject::Connection m_fileConnection;
};
