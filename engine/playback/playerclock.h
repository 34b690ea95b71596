#pragma once

// A clock of the preview player (audio, video or external): a presentation time in seconds that
// runs on from where it was last set, at its speed, unless paused. Unknown (NAN) while its serial
// differs from the serial it must match.
class PlayerClock
{
public:
    void init(const int *queueSerial);
    double get() const;
    void setAt(double pts, int serial, double time);
    void set(double pts, int serial);
    void setSpeed(double speed);
    // Takes the slave's time when this clock is unknown or more than 10 s away from it.
    void syncTo(const PlayerClock &slave);

    double pts = 0;
    double ptsDrift = 0;
    double lastUpdated = 0;
    double speed = 1.0;
    int serial = -1;
    bool paused = true;
    const int *queueSerial = nullptr;

    // Seconds of the relative monotonic clock.
    static double now();
};
