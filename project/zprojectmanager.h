#pragma once

#include <QObject>
#include <atomic>

#include "zinstance.h"

// The project document and its life cycle.
class ZV_EXPORT ZProjectManager : public QObject, public Instance<ZProjectManager>
{
    Q_OBJECT
    friend class Instance<ZProjectManager>;

public:
    enum ProjectState { NoProject = 0, Opening = 1, Opened = 2, Closing = 3 };

    // True while the open project is being opened or closed; read from any thread.
    bool isProjectBusy() const;
    // Closes the open project (asking first when ask is set); true when no project is left open.
    bool closeProject(bool ask);
    // Writes the open project to its file; false when no project is open.
    bool saveProject();

    int projectState() const { return m_state.load(); }
    void setProjectState(int state) { m_state.store(state); }

private:
    ZProjectManager();

    std::atomic<int> m_state{NoProject};
};
