#pragma once

#include <QDBusConnection>
#include <QString>

#include "base/core/zglobal.h"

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
    // Empty addresses: the system bus and the session bus.
    explicit ZLogindKeepAwake(const QString &systemAddress = QString(), const QString &sessionAddress = QString());
    ~ZLogindKeepAwake() override;

    bool request(bool displays) override;
    void release() override;

private:
    // The system or the session connection in use.
    QDBusConnection bus(bool system) const;

    QString m_systemName;
    QString m_sessionName;
    bool m_privateSystem = false;
    bool m_privateSession = false;
    int m_inhibitFd = -1;
    quint32 m_screenSaverCookie = 0;
    bool m_screenSaverHeld = false;
};
