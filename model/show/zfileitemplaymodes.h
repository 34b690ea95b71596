#pragma once

#include <QMap>
#include <QString>
#include <functional>

class ZProgramFileItemBase;
class ZFileItemShared;

// The play and end modes of a file item on the time line: play count, time cut, the next
// resource, the handlers run at the end of play and the end actions they start. Main thread.
class ZFileItemPlayModes
{
public:
    ZFileItemPlayModes(ZProgramFileItemBase &file, ZFileItemShared &shared) : m_file(file), m_shared(shared) {}

    static bool mayRunEndAction();
    qint64 playLength() const;
    void setEndMode(int mode, bool force, bool exclusiveInProgram, bool notify);
    void setPlayMode(int mode, bool force, bool sync);
    void setPlayCount(int count, bool sync);
    bool setTimeCutEnabled(bool enabled, bool force);
    void setNextPlayResource(const QString &id, bool force, bool sync);
    void setContinueProgress(bool enabled, bool sync);
    void setLostSignalState(int state, bool sync);
    // After a pack filled the record: the play property and the end handler follow the record,
    // as the setters would have left them. Nothing is handed on or synchronised.
    void takeFromRecord();

    void setStateHandler(int state, const std::function<void()> &handler);
    void clearStateHandlers() { m_stateHandlers.clear(); }
    bool hasStateHandler(int state) const { return m_stateHandlers.contains(state); }
    void runStateHandler(int state);

private:
    using File = ZProgramFileItemBase;
    // End modes 2 and 3 at the end of play: the next pre-plan after the current one, or the named
    // pre-plan, opens on this program's side.
    void runEndAction(int mode);
    // Stores the end-of-play handler of end mode 2 or 3.
    void armEndHandler(int mode);

    ZProgramFileItemBase &m_file;
    ZFileItemShared &m_shared;
    QMap<int, std::function<void()>> m_stateHandlers;
};
