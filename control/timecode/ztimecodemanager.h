#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

#include "mtcpacket.h"
#include "timecodepreplansorder.h"
#include "zinstance.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ZTimecodeWidget;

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
    // The registered panel; null when none exists (it deregisters when destroyed).
    ZTimecodeWidget *panel() const;
    void setTimecodeWidget(ZTimecodeWidget *panel);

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

signals:
    void timeCodePrreplansLoaded();
    void timeCodePreplansCleared();
    // The current time code as text for a source (0 MIDI, 1 linear time code).
    void timeCodeStringChanged(int source, const QString &text);
    void currentTimeCodePreplanChanged(int orderIndex, int row);

private:
    ZTimeCodeManager();

    QList<TimeCodePreplansOrder__> m_orders;
    int m_current = -1;
    QPointer<ZTimecodeWidget> m_panel;
    QString m_preplanGuid;
    QList<QPointer<ZProgramItem>> m_programs;
};

// The time code as "hh:mm:ss:zzz" with the frame in milliseconds, moved by offsetMs;
// "--:--:--:---" for an invalid one.
ZV_EXPORT QString timeString(const MTCPacket &timeCode, qint64 offsetMs = 0);
