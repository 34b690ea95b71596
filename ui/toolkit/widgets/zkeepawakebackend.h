#pragma once

#include <QString>

#include "zglobal.h"

// What keeps the machine awake: a system request (no suspend) with or without the displays (no
// idle blanking, no screen saver). Called on the keep-awake thread only; one request at a time.
class ZV_EXPORT ZKeepAwakeBackend
{
public:
    virtual ~ZKeepAwakeBackend() = default;

    // Makes the request; false when the system refuses it (nothing is then held).
    virtual bool request(bool displays) = 0;
    // Drops what the last successful request holds; nothing when none is held.
    virtual void release() = 0;
};

// logind's Inhibit ("sleep", with the displays also "idle") on the system bus, plus the session's
// org.freedesktop.ScreenSaver Inhibit for the displays. A request with the displays fails when
// either part is refused.
class ZV_EXPORT ZLogindKeepAwake : public ZKeepAwakeBackend
{
public:
    ZLogindKeepAwake();
    ~ZLogindKeepAwake() override;

    bool request(bool displays) override;
    void release() override;

private:
    int m_inhibitFd = -1;
    quint32 m_screenSaverCookie = 0;
    bool m_screenSaverHeld = false;
};
