#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

#include "base/core/zglobal.h"

class QDataStream;

// Undo and redo by whole-state snapshots. The editor writes and reads its state through two
// callbacks and calls record() before every change.
class ZV_EXPORT ZMirrorRetreat : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        QByteArray data;                  // null until a snapshot is written
        std::weak_ptr<State> prev;        // older neighbour
        std::shared_ptr<State> next;      // newer neighbour, owned
    };

    using StreamCallback = std::function<void(QDataStream &)>;

    ZMirrorRetreat();
    ~ZMirrorRetreat() override;

    void setCallbacks(StreamCallback load, StreamCallback save);
    void start();
    void record();

    bool isOldest() const;
    bool isNewest() const;

    int position() const { return m_position; }
    int limit() const { return m_limit; }
    // The owning editor suspends recording around bulk changes of its own.
    void setRecordingAllowed(bool allowed) { m_recordingAllowed = allowed; }
    bool isRecordingAllowed() const { return m_recordingAllowed; }

public slots:
    void undo();
    void redo();

private:
    void writeSnapshot(State &state);
    void readSnapshot(const State &state);

    StreamCallback m_save;
    StreamCallback m_load;
    std::shared_ptr<State> m_current;
    int m_limit = 20;
    std::shared_ptr<State> m_oldest;
    int m_position = 0;
    bool m_recordingAllowed = true;
    bool m_started = false;
};
