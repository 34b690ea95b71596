#include "playerclock.h"

#include <cmath>

extern "C" {
#include <libavutil/time.h>
}

double PlayerClock::now()
{
    return static_cast<double>(av_gettime_relative()) / 1000000.0;
}

void PlayerClock::init(const int *serialToMatch)
{
    speed = 1.0;
    paused = true;
    queueSerial = serialToMatch ? serialToMatch : &serial;
    set(NAN, -1);
}

double PlayerClock::get() const
{
    if (*queueSerial != serial)
        return NAN;
    if (paused)
        return pts;
    const double time = now();
    return ptsDrift + time - (time - lastUpdated) * (1.0 - speed);
}

void PlayerClock::setAt(double newPts, int newSerial, double time)
{
    pts = newPts;
    lastUpdated = time;
    ptsDrift = pts - time;
    serial = newSerial;
}

void PlayerClock::set(double newPts, int newSerial)
{
    setAt(newPts, newSerial, now());
}

void PlayerClock::setSpeed(double newSpeed)
{
    set(get(), serial);
    speed = newSpeed;
}

void PlayerClock::syncTo(const PlayerClock &slave)
{
    const double clock = get();
    const double slaveClock = slave.get();
    if (!std::isnan(slaveClock) && (std::isnan(clock) || std::fabs(clock - slaveClock) > 10.0))
        set(slaveClock, slave.serial);
}
