#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "model/project/timecode/mtcpacket.h"
#include "model/project/timecode/timecodepreplansorder.h"
#include "base/core/zinstance.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ITimeCodePanel;

// The project's time-code sequences, the one in use and the pre-plan last called from it; the
// time-code panel registers itself here. Main thread.
class ZV_EXPORT ZTimeCodeManager : public QObject, public Instance<ZTimeCodeManager>
{
    Q_OBJECT
    friend class Instance<ZTimeCodeManager>;

public:
    // A pre-plan an incoming time code points at, and how far into it (ms).
    struct Seek
    {
        QString preplanGuid;
        qint64 offset = 0;
    };

    QList<TimeCodePreplansOrder__> timeCodePreplansOrders() const { return m_orders; }
    // A copy of the sequence at the index; an empty one (logged) outside the list.
    TimeCodePreplansOrder__ timeCodePreplansOrder(int index) const;
    // Index of the sequence in use; -1 for none. Written by the panel (no range check).
    int currentUseOrderIndex() const { return m_current; }
    void setCurrentUseOrderIndex(int index) { m_current = index; }
    // The registered panel; null when none exists (it deregisters when destroyed, and a panel
    // that is a QObject is forgotten when it goes).
    ITimeCodePanel *panel() const;
    void setTimecodeWidget(ITimeCodePanel *panel);

    // Appends a copy; a registered panel adds a page for it.
    void addTimeCodePreplansOrder(const TimeCodePreplansOrder__ &order);
    // An index outside the list only writes a debug line.
    void removeTimeCodePreplansOrder(int index);
    // Overwrites name, GUID and entries of the sequence at the index.
    void setTimeCodePreplansOrder(int index, const TimeCodePreplansOrder__ &order);
    // Marks the first entry of the sequence in use that names the pre-plan; a registered pre-plan
    // is remembered with the programs now on the current stage.
    void changeCurrentTimeCodePreplan(const QString &resourceId);
    // The remembered pre-plan, while it exists; null otherwise.
    ZPrePlanMediaItem *currentPreplan() const;
    // The remembered programs that still exist.
    QList<ZProgramItem *> currentStagePrograms() const;
    // Empties the sequences and the one in use (project closed); emits timeCodePreplansCleared.
    void clearTimeCodePreplans();
    // The project's "TimeCode" node: one "PrePlansOrder" child per sequence and, as run-time
    // value "runtime_curUseOrderGuid", the GUID of the sequence in use ("{nullptr_guid}": none).
    ZDataPack packTimeCodePreplans() const;
    // Replaces the sequences by those of a "TimeCode" node (each sorted by moment; an empty or
    // repeated GUID becomes one made from the position and the name, alike on every host) and
    // selects the one its run-time value names; another node changes nothing.
    void loadTimeCodePreplans(const ZDataPack &pack);
    // "预案序列n" with the lowest n from 1 that no sequence is named; "预案序列" past 10000.
    QString newOrderName() const;

    // The entry of the sequence in use an incoming time code (moved by offsetMs) falls on: the
    // one whose moment is the same frame (offset 0), else the latest one before it with the
    // distance; nothing without a sequence in use, for an invalid time code or before the first.
    std::optional<Seek> preplanSeek_mtc(const MTCPacket &timeCode, qint64 offsetMs) const;

    // Following an incoming time code: the source "TimeCodeMode" names (0 MIDI time code from the
    // MIDI input, 1 linear time code from the audio input) moves the sequence in use. A time that
    // jumps (the first one, or one not a few frames after the last) is sought once it has settled
    // for ChaseSettleMs: the entry it falls in is called and moved to the distance. A time
    // running on calls each entry whose moment it passes. "MTCOffset" (ms) is read at each use.
    // Stop, system reset, loss and QuietMs without a time end the following. Main thread.
    void followTimeCode(int deviceType, int msgType, const MTCPacket &timeCode);
    // Whether an incoming time code is being followed, and the last one.
    bool isFollowing() const { return m_following; }
    MTCPacket currentTimeCode() const { return m_timeCode; }
    // Calls the pre-plan at the position (ms): a seek of the output when it is the one called
    // last and the output still shows its programs, else a new call and then a seek of it.
    void seekPreplan(const QString &preplanGuid, qint64 positionMs);
    // Calls the pre-plan onto the output as a task of that id (with command 904), unless this host
    // only follows another or a switch runs now; logged when refused.
    void invokePreplan(const QString &preplanGuid, const QString &taskGuid);

    static constexpr int ChaseSettleMs = 100;
    static constexpr int TextIntervalMs = 40;
    static constexpr int QuietMs = 1000;
    // How long a called pre-plan is waited for before the seek into it is given up
    static constexpr int SeekWaitMs = 5000;
    // Sets that wait (SeekWaitMs unless set; a test on a busy machine waits longer).
    void setSeekWait(int ms) { m_seekWaitMs = ms; }

signals:
    void timeCodePrreplansLoaded();
    void timeCodePreplansCleared();
    // The current time code as text for a source (0 MIDI, 1 linear time code).
    void timeCodeStringChanged(int source, const QString &text);
    void currentTimeCodePreplanChanged(int orderIndex, int row);

private:
    ZTimeCodeManager();
    void stopFollowing();
    void onSeekTimer();
    void onTextTimer();
    qint64 offsetMs() const;
    // The pre-plan task called with a seek still to come: sought once its programs are open
    void seekWhenOpen();

    QList<TimeCodePreplansOrder__> m_orders;
    int m_current = -1;
    ITimeCodePanel *m_panel = nullptr;
    QPointer<QObject> m_panelObject;
    bool m_panelIsObject = false;
    QString m_preplanGuid;
    QList<QPointer<ZProgramItem>> m_programs;

    // Following
    bool m_following = false;
    int m_source = 0;
    MTCPacket m_timeCode;
    QTimer m_seekTimer;
    QTimer m_textTimer;
    // Where the entry last called begins (ms of the time code), -1 for none
    qint64 m_calledFrom = -1;
    QString m_pendingSeekGuid;
    qint64 m_pendingSeekMs = 0;
    QElapsedTimer m_pendingSince;
    int m_seekWaitMs = SeekWaitMs;
    QElapsedTimer m_lastTimeAt;
};

// The time code as "hh:mm:ss:zzz" with the frame in milliseconds, moved by offsetMs;
// "--:--:--:---" for an invalid one.
ZV_EXPORT QString timeString(const MTCPacket &timeCode, qint64 offsetMs = 0);
