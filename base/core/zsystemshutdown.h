#pragma once

#include <QObject>
#include <QTime>
#include <functional>
#include <memory>

#include "base/core/zinstance.h"
#include "base/core/zpowercontrol.h"

class QTimer;

// Switches the computer off at a fixed time of day (settings "ShutDownTime", seconds after
// midnight, and "ShutDownEnable"). The timer ticks once a minute, and every 600 ms in the last
// 70 seconds, so that one tick falls into the scheduled second.
class ZV_EXPORT ZSystemShutDown : public QObject, public Instance<ZSystemShutDown>
{
    Q_OBJECT
    friend class Instance<ZSystemShutDown>;

public:
    using Clock = std::function<QTime()>;

    // An object with its own clock and power switch (the application uses instance()).
    ZSystemShutDown(Clock clock, std::unique_ptr<ZPowerControl> power);
    ~ZSystemShutDown() override;

    void loadSettings();
    void setEnabled(bool on);
    void setShutDownTime(int secondsAfterMidnight);
    // Saves the open project and closes it, then asks the system to power off; false when a step
    // failed. A failed save stops there: no power-off, and a tip tells the user.
    bool systemShutDown();
    void updateInterval();

    bool isEnabled() const { return enabled; }
    int scheduledTime() const { return shutDownTime; }
    const QTimer *timer() const { return m_timer; }
    int currentSeconds() const;

    static constexpr int kCoarseInterval = 60000;
    static constexpr int kFineInterval = 600;
    static constexpr int kFineWindowSeconds = 70;

public slots:
    void onTimeout();

private:
    ZSystemShutDown();
    void init();

    bool enabled = false;
    int shutDownTime = 0;
    QTimer *m_timer = nullptr;
    Clock m_clock;
    std::unique_ptr<ZPowerControl> m_power;
    // The project is closed once per scheduled second, however many ticks retry the power-off
    bool m_projectClosed = false;
    // The save failed in this scheduled second
    bool m_saveFailed = false;
    // The system accepted the power-off in this scheduled second
    bool m_poweringOff = false;
};
