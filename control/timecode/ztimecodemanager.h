#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "timecodepreplansorder.h"
#include "zinstance.h"

class ZPrePlanMediaItem;
class ZProgramItem;
class ZTimecodeWidget;

// The project's time-code sequences, the one in use and the pre-plan last called from it; the
// time-code panel attaches itself here. Main thread.
class ZV_EXPORT ZTimeCodeManager : public QObject, public Instance<ZTimeCodeManager>
{
    Q_OBJECT
    friend class Instance<ZTimeCodeManager>;

public:
    QList<TimeCodePreplansOrder__> orders() const { return m_orders; }
    // Index of the sequence in use; -1 for none.
    int currentOrderIndex() const { return m_current; }
    void setCurrentOrderIndex(int index) { m_current = index; }
    // The attached panel; null when none exists.
    ZTimecodeWidget *panel() const;
    void setPanel(ZTimecodeWidget *panel);

    // Appends a copy; an attached panel adds a page for it.
    void addOrder(const TimeCodePreplansOrder__ &order);
    // An index outside the list only writes a debug line.
    void deleteOrder(int index);
    // Overwrites name, GUID and entries of the sequence at the index.
    void setOrder(int index, const TimeCodePreplansOrder__ &order);
    // Marks the first entry of the sequence in use that names the pre-plan; a registered pre-plan
    // is remembered with the programs now on the current stage.
    void changeCurrentPreplan(const QString &resourceId);
    ZPrePlanMediaItem *currentPreplan() const { return m_preplan; }
    QList<ZProgramItem *> currentPrograms() const { return m_programs; }
    // Empties the sequences (project closed).
    void clear();
    // The project's "TimeCode" node: one "PrePlansOrder" child per sequence and, as run-time
    // value "runtime_curUseOrderGuid", the GUID of the sequence in use ("{nullptr_guid}": none).
    ZDataPack packTimeCodePreplans() const;
    // Replaces the sequences by those of a "TimeCode" node (each sorted by moment, a missing GUID
    // made new) and selects the one its run-time value names; another node changes nothing.
    void loadTimeCodePreplans(const ZDataPack &pack);

signals:
    void timeCodePrreplansLoaded();
    void currentTimeCodePreplanChanged(int orderIndex, int row);

private:
    ZTimeCodeManager();

    QList<TimeCodePreplansOrder__> m_orders;
    int m_current = -1;
    QPointer<ZTimecodeWidget> m_panel;
    ZPrePlanMediaItem *m_preplan = nullptr;
    QList<ZProgramItem *> m_programs;
};
