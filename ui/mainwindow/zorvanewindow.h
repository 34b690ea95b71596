#pragma once

#include "zinstance.h"
#include "zorvanerbasewindow.h"

// The main window shell.
class ZV_EXPORT ZorvaneWindow : public ZorvanerBaseWindow, public Instance<ZorvaneWindow>
{
    Q_OBJECT
    friend class Instance<ZorvaneWindow>;

public:
    ~ZorvaneWindow() override;

    // Ends the process five seconds later whatever happens to the shutdown.
    void startExitWatchdog();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ZorvaneWindow();

    bool m_shown = false;
    bool m_closedOnce = false;
};
