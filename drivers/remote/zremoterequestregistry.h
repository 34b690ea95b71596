#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/core/zglobal.h"

class QWebSocket;
class ZWebSocketResponeHandler;

// One request as its handler gets it: the whole request object, the connection it came on and
// the "identificationID" its reply copies.
struct ZRemoteCall
{
    const QJsonObject &request;
    QWebSocket *socket;
    QString identificationID;
};

// The remote-control requests by their "ZorvaneMsg" name: each area's request class registers
// its handlers here from the remote control's init (initDriversRemote), the launcher its own from
// its start-up; the launcher's message handler asks this for every message. Main thread.
class ZV_EXPORT ZRemoteRequestRegistry
{
public:
    // Who may send a request: only the logged-in current client, or any accepted connection
    // (the login and heartbeat, and requests that check a login of their own).
    enum Access { CurrentClient, AnyConnection };
    // The reply text; empty: nothing is sent.
    using Handler = std::function<QString(const ZRemoteCall &)>;

    static ZRemoteRequestRegistry &instance();

    // False, and the first registration stays, for a name already taken, an empty name or an
    // empty handler.
    bool add(const QString &name, Access access, Handler handler);
    // An operation of a request class made for each call from the reply's identification.
    template <class Area>
    bool add(const QString &name, QString (Area::*operation)(const QJsonObject &), Access access = CurrentClient)
    {
        return add(name, access, [operation](const ZRemoteCall &call) {
            Area area(call.identificationID);
            return (area.*operation)(call.request);
        });
    }
    template <class Area>
    bool add(const QString &name, QString (Area::*operation)(const QJsonObject &, QWebSocket *),
             Access access = CurrentClient)
    {
        return add(name, access, [operation](const ZRemoteCall &call) {
            Area area(call.identificationID);
            return (area.*operation)(call.request, call.socket);
        });
    }
    // False when the name was not registered.
    bool remove(const QString &name);
    bool contains(const QString &name) const { return m_entries.contains(name); }
    QStringList names() const { return m_entries.keys(); }

    // The reply to one message text from the socket; empty, and nothing is sent, for text that is
    // not a request, a name nobody registered and a current-client request from another
    // connection or from none. The session's handler gets the request's identification first.
    QString answer(ZWebSocketResponeHandler &session, const QString &text, QWebSocket *socket) const;

private:
    struct Entry
    {
        Access access = CurrentClient;
        Handler handler;
    };
    QHash<QString, Entry> m_entries;
};
