#pragma once

#include <QList>
#include <QMap>
#include <QPointer>

#include "zmediaitembase.h"

class ZProgramItem;
struct st_PreplanMediaStru;
struct st_ProgramFileInfoStru;

// A pre-plan: a prepared scene whose stored programs are opened on a stage when it is called.
class ZV_EXPORT ZPrePlanMediaItem : public ZCorelessNode<ZMediaItemBase>
{
    Q_OBJECT

public:
    explicit ZPrePlanMediaItem(std::unique_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);

    // The pre-plan's pack is read by the pre-plan library's reader.
    void updateFromPack(const ZDataPack &pack) override;
    // "PrePlan" with the record's keys; "cloneFrom" names the clone source or "{nullptr_guid}".
    void writePack(ZDataPack &pack) override;

    // E_PreplanDataType; 1 is a main pre-plan.
    int dataType() const { return m_dataType; }
    void setDataType(int type) { m_dataType = type; }

    // True when the pre-plan's library group exists and is hidden (the temporary group).
    bool inHiddenGroup() const;

    // The pre-plan this one was cloned from (the direct source, not following the chain), or null.
    ZPrePlanMediaItem *cloneSource(bool followChain = false) const;
    void setCloneSource(ZPrePlanMediaItem *source) { m_cloneSource = source; }

    // The programs opened from this pre-plan, gone ones left out; recording one twice has no effect.
    QList<ZProgramItem *> programs(bool withClones = false) const;
    void recordProgram(ZProgramItem *program);

    // The pre-plan's own record; null when the item was made from a plain media record.
    st_PreplanMediaStru *preplanRecord();
    const st_PreplanMediaStru *preplanRecord() const;
    // Cut-in and cut-out durations (ms); 0 without a pre-plan record.
    int inDuration() const;
    int outDuration() const;
    // Time-code sending with its offset, and looping with its period.
    void setTimeCodeSend(bool send, qint64 offset);
    void setTimeCodeLoop(bool loop, qint64 period);
    // The record's "invokeType", announced by invokeTypeChanged; its "createType".
    void setInvokeType(int type);
    void setCreateType(int type);
    // The "file" packs of the stored programs, in order, and their number.
    QList<ZDataPack> storedFilePacks() const;
    int fileCount() const { return storedFilePacks().size(); }
    // Writes the record into the stored "file" pack of its GUID; false when there is none.
    bool updateFileRecord(const QString &guid, const st_ProgramFileInfoStru &record);
    // Stores a copy of the programs pack's program packs (message 1708 when notify is set).
    void replacePrograms(const ZDataPack &programs, bool notify);
    // The live pre-plans whose clone source is this one.
    QList<ZPrePlanMediaItem *> clones() const;

    // Replaces the stored program packs by fresh copies of the valid ones ("Program" packs).
    void rebuildPacks();
    // A copy of this pre-plan, registered under the map's GUID for this one (a new GUID when the
    // map has none), whose stored programs, layers and files take their GUIDs from the map. Its
    // clone source is this pre-plan; it lives as long as this pre-plan's parent (or this pre-plan).
    // The group is not used.
    ZPrePlanMediaItem *cloneInto(const QMap<QString, QString> &guidMap, QObject *group = nullptr);

signals:
    void invokeTypeChanged(int type);

private:
    int m_dataType = 0;
    QPointer<ZPrePlanMediaItem> m_cloneSource;
    QList<QPointer<QObject>> m_programs;
};
