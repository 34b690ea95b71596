#include "base/core/zsystemshutdown.h"

#include <QDebug>
#include <QTimer>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogindpowercontrol.h"
#include "base/core/zservicehooks.h"

ZSystemShutDown::ZSystemShutDown()
    : m_clock([] { return QTime::currentTime(); }), m_power(std::make_unique<ZLogindPowerControl>())
{
    autoRelease = true;
    init();
}

ZSystemShutDown::ZSystemShutDown(Clock clock, std::unique_ptr<ZPowerControl> power)
    : m_clock(std::move(clock)), m_power(std::move(power))
{
    init();
}

ZSystemShutDown::~ZSystemShutDown()
{
    m_timer->stop();
}

void ZSystemShutDown::init()
{
    if (!m_clock)
        m_clock = [] { return QTime::currentTime(); };
    m_timer = new QTimer(this);
    m_timer->setInterval(kCoarseInterval);
    connect(m_timer, &QTimer::timeout, this, &ZSystemShutDown::onTimeout);
}

int ZSystemShutDown::currentSeconds() const
{
    return m_clock().msecsSinceStartOfDay() / 1000;
}

void ZSystemShutDown::loadSettings()
{
    ZConfiger *config = ZConfiger::instance();
    if (!config)
        return;
    shutDownTime = config->getConfigInt(QStringLiteral("ShutDownTime"));
    updateInterval();
    enabled = config->getConfigBool(QStringLiteral("ShutDownEnable"));
    if (enabled)
        m_timer->start();
}

void ZSystemShutDown::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (on) {
        // Planned anew: the time may have come close while the feature was off
        updateInterval();
        if (enabled && !m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void ZSystemShutDown::setShutDownTime(int secondsAfterMidnight)
{
    if (secondsAfterMidnight == shutDownTime)
        return;
    shutDownTime = secondsAfterMidnight;
    updateInterval();
}

void ZSystemShutDown::updateInterval()
{
    const int now = currentSeconds();
    if (now == shutDownTime && enabled) {
        systemShutDown();
        return;
    }
    m_projectClosed = false;
    m_saveFailed = false;
    m_poweringOff = false;
    int remaining = shutDownTime - now;
    if (remaining < 0)
        remaining += 86400;
    const int wanted = remaining <= kFineWindowSeconds ? kFineInterval : kCoarseInterval;
    if (wanted != m_timer->interval())
        m_timer->setInterval(wanted);
}

void ZSystemShutDown::onTimeout()
{
    const int now = currentSeconds();
    qDebug() << "================> curtime:" << now << ", shuttime:" << shutDownTime;
    if (now != shutDownTime) {
        updateInterval();
        return;
    }
    qDebug() << "================> System ShutDown";
    systemShutDown();
}

bool ZSystemShutDown::systemShutDown()
{
    // One failed save per scheduled second: no power-off, one tip, no retries that second
    if (m_saveFailed)
        return false;
    // Asked and accepted: the further ticks of that second ask nothing more
    if (m_poweringOff)
        return true;
    if (!m_projectClosed) {
        if (!ZServiceHooks::save()) {
            m_saveFailed = true;
            qDebug() << "ZSystemShutDown::systemShutDown -> saving the project failed; no power-off";
            ZServiceHooks::tip(ZServiceHooks::WarningTip, tr("定时关机"),
                               tr("工程保存失败，已取消本次定时关机。"));
            return false;
        }
        m_projectClosed = true;
        ZServiceHooks::close();
    }
    QString error;
    if (!m_power || !m_power->powerOff(&error)) {
        qDebug().noquote() << "ZSystemShutDown::systemShutDown -> PowerOff ret faile!" << error;
        return false;
    }
    m_poweringOff = true;
    return true;
}
