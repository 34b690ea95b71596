#pragma once

#include "base/core/zinstance.h"
#include "model/stage/zmonitormanager.h"

// The monitor manager of the Zeta device: the same manager over its own container, with the
// "Zeta" layout element and no message handling. Main thread.
class ZV_EXPORT ZetaMonitorManager : public ZMonitorManager, public Instance<ZetaMonitorManager>
{
    Q_OBJECT
    friend class Instance<ZetaMonitorManager>;

public:
    using Instance<ZetaMonitorManager>::instance;

    // "Zeta" holding "Monitors", "Screens" (with each screen's card and port) and the device's
    // "Cards".
    ZDataPack packLayout() const override;
    // From the first "Zeta" child: its "Screens", then its "Cards"; no engine batch, no monitors.
    void loadLayout(ZDataPack pack) override;
    // Does nothing: the Zeta layout keeps no monitors.
    void loadMonitors(ZDataPack pack) override;
    // One Zeta screen per child with its card and port, keeping its stored name unless that is
    // empty or taken (then the next free screen name); not placed on the canvas.
    void loadScreens(ZDataPack pack) override;

protected:
    // Reacts to no message.
    void customEvent(QEvent *event) override;

private:
    ZetaMonitorManager();
};
