#include "drivers/remote/zremoterequestregistry.h"

#include "drivers/remote/zremotejson.h"
#include "drivers/remote/zwebsocketmanager.h"
#include "drivers/remote/zwebsocketresponehandler.h"

ZRemoteRequestRegistry &ZRemoteRequestRegistry::instance()
{
    static ZRemoteRequestRegistry registry;
    return registry;
}

bool ZRemoteRequestRegistry::add(const QString &name, Access access, Handler handler)
{
    if (name.isEmpty() || !handler || m_entries.contains(name))
        return false;
    m_entries.insert(name, Entry{access, std::move(handler)});
    return true;
}

bool ZRemoteRequestRegistry::remove(const QString &name)
{
    return m_entries.remove(name) > 0;
}

QString ZRemoteRequestRegistry::answer(ZWebSocketResponeHandler &session, const QString &text, QWebSocket *socket) const
{
    zremote::Request read;
    if (!zremote::readRequest(text, &read))
        return QString();
    const auto entry = m_entries.constFind(read.name);
    if (entry == m_entries.constEnd())
        return QString();
    if (entry->access != AnyConnection && (!socket || socket != ZWebSocketManager::instance()->currentClient()))
        return QString();
    // A handler may change the registry while it runs
    const Handler handler = entry->handler;
    session.setIdentificationID(read.identification);
    return handler(ZRemoteCall{read.object, socket, read.identification});
}
