#include "zlauncherexports.h"

#include "zlauncherclient.h"

ZClient *CreateSDClient(const QString &equipmentName, int role, const QMap<QString, ZDataPack> &published,
                        QObject *parent)
{
    return new ZLauncherClient(equipmentName, role, published, ZLauncherClient::fromSettings(), parent);
}

void ReleaseClient(ZClient *&client)
{
    delete client;
    client = nullptr;
}
