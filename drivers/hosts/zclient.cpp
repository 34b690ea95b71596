#include "drivers/hosts/zclient.h"

#include "drivers/hosts/znetfuture.h"

void ZClient::sendRequest(QSharedPointer<ZNetFuture> future, const QString &name, int id, const ZDataPack &pack,
                          bool retry)
{
    Q_UNUSED(name)
    Q_UNUSED(id)
    Q_UNUSED(pack)
    Q_UNUSED(retry)
    Q_UNUSED(future)
}

void ZClient::sendToNames(QSharedPointer<ZNetFuture> future, const QStringList &names, int id, const ZDataPack &pack,
                          bool retry)
{
    Q_UNUSED(names)
    Q_UNUSED(id)
    Q_UNUSED(pack)
    Q_UNUSED(retry)
    Q_UNUSED(future)
}

void ZClient::sendToRoles(QSharedPointer<ZNetFuture> future, int roleBits, int id, const ZDataPack &pack)
{
    Q_UNUSED(roleBits)
    Q_UNUSED(id)
    Q_UNUSED(pack)
    Q_UNUSED(future)
}
