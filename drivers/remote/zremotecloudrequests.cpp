// The cloud platform's requests: the places of the output's main program, publishing media into
// them and clearing them. Only a connection that logged in with the configured token is answered.
#include "drivers/remote/zremotecloudrequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "actions/media/cmdmediaaddfile.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "drivers/remote/zremotejson.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "drivers/remote/zwebsocketmanager.h"

namespace zremotecloud {

QJsonObject cloudReply(const QJsonObject &request, const QString &type, const QJsonObject &params)
{
    return QJsonObject{{QStringLiteral("role"), QStringLiteral("zorvane")},
                       {QStringLiteral("zorvane_server_id"), request.value(QStringLiteral("zorvane_server_id")).toInt()},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("state"), 1},
                       {QStringLiteral("params"), params}};
}

QJsonObject publication(const QJsonObject &data, int state)
{
    return QJsonObject{{QStringLiteral("state"), state},
                       {QStringLiteral("device_command_id"), data.value(QStringLiteral("device_command_id")).toInt()},
                       {QStringLiteral("fabu_id"), data.value(QStringLiteral("fabu_id")).toInt()},
                       {QStringLiteral("device_id"), data.value(QStringLiteral("device_id")).toInt()},
                       {QStringLiteral("token"), data.value(QStringLiteral("token")).toString()}};
}

struct Place
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Place placeOf(const QJsonObject &data)
{
    return {data.value(QStringLiteral("x")).toInt(), data.value(QStringLiteral("y")).toInt(),
            data.value(QStringLiteral("width")).toInt(), data.value(QStringLiteral("height")).toInt()};
}

// The file item's rectangle lies exactly at the place, unturned.
bool sitsAt(ZProgramFileItemBase *file, const Place &place)
{
    ZRenderRectBase *rect = file->getRenderRectAt(0);
    if (!rect)
        return false;
    const PointRect &corners = rect->dstRect();
    float width = 0;
    float height = 0;
    pointRectSize(corners, &width, &height);
    return corners.pt[0].x == place.x && corners.pt[0].y == place.y && width == place.width && height == place.height
           && rect->angle() == 0.0f;
}

// A path the platform may publish: an item of the library, or a file inside "CloudMediaRoot".
bool allowedMedia(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (ZMediaManager::instance()->findItemByPath(path))
        return true;
    const QString root = ZConfiger::instance()->getConfigString(QStringLiteral("CloudMediaRoot"));
    if (root.isEmpty())
        return false;
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    const QString filePath = QFileInfo(path).canonicalFilePath();
    return !rootPath.isEmpty() && !filePath.isEmpty() && filePath.startsWith(rootPath + QLatin1Char('/'));
}

} // namespace zremotecloud

QString ZRemoteCloudRequests::login(const QJsonObject &request, QWebSocket *socket)
{
    const QString token = ZConfiger::instance()->getConfigString(QStringLiteral("CloudPlatformToken"));
    const QString offered = request.value(QStringLiteral("data")).toObject().value(QStringLiteral("token")).toString();
    ZWebSocketManager *manager = ZWebSocketManager::instance();
    if (!token.isEmpty() && zremote::sameSecret(token, offered))
        manager->allowCloudClient(socket);
    else if (!manager->isCloudClient(socket))
        manager->loginFailed(socket);
    // The platform expects no answer
    return QString();
}

QString ZRemoteCloudRequests::getAllFiles(const QJsonObject &request, QWebSocket *socket)
{
    if (!ZWebSocketManager::instance()->isCloudClient(socket))
        return QString();
    QJsonObject params;
    if (ZProgramItem *program = zremote::realMainProgram()) {
        QList<ZProgramFileItemBase *> files = program->getFiles([](ZProgramFileItemBase *file) {
            return !file->isLocked() && ZMediaManager::typeFlag1(file->mediaType());
        });
        QJsonArray devices;
        QSet<QString> seen;
        for (int i = files.size() - 1; i >= 0; --i) {
            ZRenderRectBase *rect = files.at(i)->getRenderRectAt(0);
            if (!rect)
                continue;
            const PointRect &corners = rect->dstRect();
            float width = 0;
            float height = 0;
            pointRectSize(corners, &width, &height);
            const int x = int(corners.pt[0].x);
            const int y = int(corners.pt[0].y);
            const QString key = QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(int(width)).arg(int(height));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            devices.append(QJsonObject{{QStringLiteral("x"), x},
                                       {QStringLiteral("y"), y},
                                       {QStringLiteral("width"), double(width)},
                                       {QStringLiteral("height"), double(height)}});
        }
        params.insert(QStringLiteral("devices"), devices);
    }
    return zremote::toText(zremotecloud::cloudReply(request, QStringLiteral("get_devices"), params));
}

QString ZRemoteCloudRequests::dropFile(const QJsonObject &request, QWebSocket *socket)
{
    if (!ZWebSocketManager::instance()->isCloudClient(socket))
        return QString();
    const QJsonObject data = request.value(QStringLiteral("data")).toObject();
    if (data.isEmpty())
        return zremote::toText(zremotecloud::cloudReply(request, QStringLiteral("playlist"), QJsonObject()));
    const QString text = zremote::toText(
        zremotecloud::cloudReply(request, QStringLiteral("playlist"), zremotecloud::publication(data, 7)));
    const zremotecloud::Place place = zremotecloud::placeOf(data);
    const QString path = data.value(QStringLiteral("media_unc")).toString();
    if (!zremotecloud::allowedMedia(path))
        return text;
    ZMediaManager *media = ZMediaManager::instance();
    QString mediaGuid;
    if (ZMediaItemBase *item = media->findItemByPath(path)) {
        mediaGuid = item->guid();
    } else if (ZMediaGroup *top = media->topGroup(1)) {
        mediaGuid = ZSafeObjectRegistry::createGuid();
        // Added at once, so that the placing below finds the item
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(top->guid(), path, mediaGuid)));
    }
    ZProgramItem *program = zremote::realMainProgram();
    if (!program || mediaGuid.isEmpty())
        return text;
    const QList<ZProgramFileItemBase *> here = program->getFiles([&](ZProgramFileItemBase *file) {
        return !file->isLocked() && ZMediaManager::typeFlag1(file->mediaType()) && zremotecloud::sitsAt(file, place);
    });
    ZUserCallerImpl *user = ZUserCallerImpl::instance();
    if (here.isEmpty()) {
        if (ZProgramLayerItem *layer = program->getCurrentLayer()) {
            const PointRect rect = pointRectMakeRotated(PointD{double(place.x), double(place.y)}, 0.0f,
                                                        float(place.width), float(place.height));
            user->addMediaToLayer(mediaGuid, layer->guid(), rect, 0, false);
        }
        return text;
    }
    ZProgramFileItemBase *top = here.first();
    for (ZProgramFileItemBase *file : here) {
        if (program->getFileIndexInProgram(file) > program->getFileIndexInProgram(top))
            top = file;
    }
    user->replaceFile({top->guid()}, mediaGuid);
    return text;
}

QString ZRemoteCloudRequests::delFileOnPos(const QJsonObject &request, QWebSocket *socket)
{
    if (!ZWebSocketManager::instance()->isCloudClient(socket))
        return QString();
    const QJsonObject data = request.value(QStringLiteral("data")).toObject();
    if (data.isEmpty())
        return zremote::toText(zremotecloud::cloudReply(request, QStringLiteral("delete_playlist"), QJsonObject()));
    const zremotecloud::Place place = zremotecloud::placeOf(data);
    if (ZProgramItem *program = zremote::realMainProgram()) {
        const QList<ZProgramFileItemBase *> here = program->getFiles([&](ZProgramFileItemBase *file) {
            return !file->isLocked() && zremotecloud::sitsAt(file, place);
        });
        for (ZProgramFileItemBase *file : here)
            ZUserCallerImpl::instance()->removeProgramFile(file->guid());
    }
    return zremote::toText(
        zremotecloud::cloudReply(request, QStringLiteral("delete_playlist"), zremotecloud::publication(data, 3)));
}

void ZRemoteCloudRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    // Any connection may send them: each checks the platform's token itself
    const auto open = ZRemoteRequestRegistry::AnyConnection;
    registry.add(QStringLiteral("CloudPlatformMsg_Login"), &ZRemoteCloudRequests::login, open);
    registry.add(QStringLiteral("CloudPlatformMsg_GetAllFiles"), &ZRemoteCloudRequests::getAllFiles, open);
    registry.add(QStringLiteral("CloudPlatformMsg_DropFile"), &ZRemoteCloudRequests::dropFile, open);
    registry.add(QStringLiteral("CloudPlatformMsg_DelFileOnPos"), &ZRemoteCloudRequests::delFileOnPos, open);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponeCloudPlatformMsg_Login(const QJsonObject &request, QWebSocket *socket)
{
    return ZRemoteCloudRequests(m_identificationID).login(request, socket);
}

QString ZWebSocketResponeHandler::onResponeCloudPlatformMsg_GetAllFiles(const QJsonObject &request, QWebSocket *socket)
{
    return ZRemoteCloudRequests(m_identificationID).getAllFiles(request, socket);
}

QString ZWebSocketResponeHandler::onResponeCloudPlatformMsg_DropFile(const QJsonObject &request, QWebSocket *socket)
{
    return ZRemoteCloudRequests(m_identificationID).dropFile(request, socket);
}

QString ZWebSocketResponeHandler::onResponeCloudPlatformMsg_DelFileOnPos(const QJsonObject &request, QWebSocket *socket)
{
    return ZRemoteCloudRequests(m_identificationID).delFileOnPos(request, socket);
}
