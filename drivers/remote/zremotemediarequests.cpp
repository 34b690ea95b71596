// Remote requests on the media library and the program file items on the canvas.
#include "drivers/remote/zremotemediarequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include <QUrl>

#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdprogramfileremove.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zcoremediacreator.h"
#include "base/core/zmenucommands.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "model/media/zmediamanager.h"
#include "base/core/zpointrect.h"
#include "model/rects/zpointrectmapper.h"
#include "drivers/remote/iremotecanvasview.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "drivers/remote/zremotejson.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "drivers/remote/zwebsocketmanager.h"
#include "model/media/zmediatypes.h"

namespace zremotemedia {

constexpr int kLotteryType = MT_Lottery;

// The address as a fully encoded URL, schemes taken out.
QByteArray comparableUrl(const QString &text)
{
    QByteArray encoded = QUrl(text).toEncoded(QUrl::FullyEncoded);
    encoded.replace("https", "");
    encoded.replace("http", "");
    return encoded;
}

// The prize-draw items with a playback object, each with whether one of its holders is a file
// item of a program on the output.
QList<QPair<ZLotteryMediaItem *, bool>> liveLotteries()
{
    QList<QPair<ZLotteryMediaItem *, bool>> list;
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(kLotteryType)) {
        auto *lottery = qobject_cast<ZLotteryMediaItem *>(item);
        if (!lottery || !lottery->hasCore())
            continue;
        bool shown = false;
        for (ZCoreMediaUser *user : lottery->allCoreUsers()) {
            auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
            if (file && file->program() && file->program()->isOutput()) {
                shown = true;
                break;
            }
        }
        list.append({lottery, shown});
    }
    return list;
}

} // namespace zremotemedia

QString ZRemoteMediaRequests::getMediaLibs(const QJsonObject &request, QWebSocket *socket)
{
    Q_UNUSED(request)
    // Sent here from the stored UTF-8 text: nothing left to send
    const zremote::MediaLibsReply reply = zremote::mediaLibsReply(QStringLiteral("ZorvaneMsg_GetMediaLibs"), m_identificationID);
    zremote::sendText(socket, ZWebSocketManager::instance(), reply.head, reply.tail);
    return QString();
}

QString ZRemoteMediaRequests::getThumbnail(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_GetThumbnailImage");
    const QJsonObject in = zremote::params(request);
    QJsonObject data;
    // This reply alone answers code 0, as tablets expect
    if (in.isEmpty() || !zremote::thumbnailData(in.value(QStringLiteral("id")).toString(), &data))
        return replyText(name, 0);
    return replyText(name, data, 0);
}

QString ZRemoteMediaRequests::dropFile(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_DropFile");
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty())
        return replyText(name);
    auto refuse = [&](int error, const QString &message) {
        return replyText(name, QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("msg"), message}}, 0);
    };
    ZWebSocketManager *manager = ZWebSocketManager::instance();
    IRemoteCanvasView *area = manager->programEditWidget();
    if (!area || !area->hasCanvasView())
        return refuse(0, QStringLiteral("未知错误"));
    const double xRatio = in.value(QStringLiteral("x-ratio")).toDouble();
    const double yRatio = in.value(QStringLiteral("y-ratio")).toDouble();
    const QString id = in.value(QStringLiteral("id")).toString();
    const QSize areaSize = area->remoteAreaSize();
    const QPointF widgetPoint = zremote::dropPoint(xRatio, yRatio, areaSize.width(), areaSize.height());
    const PointRect canvas = area->remoteCanvasRect();
    const QPointF canvasPoint = zremote::dropPoint(xRatio, yRatio, canvas.intWidth(), canvas.intHeight(),
                                                   int(canvas.pt[0].x), int(canvas.pt[0].y));
    const int test = area->remoteDropTest(id, widgetPoint, canvasPoint, manager->loginMode() == 2);
    if (test == -1) {
        area->remoteDrop(id, widgetPoint, canvasPoint);
        return replyText(name);
    }
    if (test == 2)
        return refuse(2, QStringLiteral("当前模式不支持添加文件"));
    return refuse(0, QStringLiteral("未知错误"));
}

QString ZRemoteMediaRequests::deleteProgFile(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        if (ZProgramFileItemBase *file = ZProgramManager::instance()->fileItemByGuid(in.value(QStringLiteral("id")).toString()))
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Remove(file->guid())));
    }
    return replyText(QStringLiteral("ZorvaneMsg_DeleteProgFile"));
}

QString ZRemoteMediaRequests::filePositionChanged(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    ZProgramFileItemBase *file = in.isEmpty() ? nullptr : zremote::fileItem(in.value(QStringLiteral("id")).toString());
    ZRenderRectBase *rect = file ? file->getRenderRectAt(0) : nullptr;
    if (rect) {
        PointRect corners = zremote::cornerRectFrom(in);
        // A sound file's rectangle lives in the view's pixels
        if (file->mediaType() == MT_Audio && rect->info().mapper)
            corners = rect->info().mapper->mapToView(corners);
        const float angle = float(pointRectAngle(corners) * 180 / 3.141592653589);
        rect->dstRect() = corners;
        file->storePosition(corners);
        rect->setAngle(angle);
        st_RectChangeStru change;
        change.fileGuid = file->guid();
        change.rect = corners;
        change.angle = angle;
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ChangeRenderRect({change})));
    }
    return replyText(QStringLiteral("ZorvaneMsg_filePositionChanged"));
}

QString ZRemoteMediaRequests::clearFileOnCanvas(const QJsonObject &request)
{
    Q_UNUSED(request)
    ZStageManager *stages = StageManagerGetter();
    if (ZStageItem *stage = stages ? stages->currentStage() : nullptr)
        ZUserCallerImpl::instance()->clearStage(stage->guid(), 1);
    return replyText(QStringLiteral("ZorvaneMsg_ClearFileOnCanvas"));
}

QString ZRemoteMediaRequests::updateProgFileList(const QJsonObject &request)
{
    Q_UNUSED(request)
    QJsonObject object = reply(QStringLiteral("ZorvaneMsg_UpdateProgFileList"));
    if (ZProgramItem *current = ZProgramManager::instance()->currentProgram()) {
        const QJsonArray entries = zremote::programFileList(current->isOutput());
        if (!entries.isEmpty())
            object.insert(QStringLiteral("data"), entries);
    }
    return zremote::toText(object);
}

QString ZRemoteMediaRequests::layerAdjust(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    ZProgramFileItemBase *file = in.isEmpty() ? nullptr : zremote::fileItem(in.value(QStringLiteral("id")).toString());
    if (file) {
        ZProgramManager::instance()->setCurSelectFile(file);
        static const QMap<int, int> commands{{1, 1558}, {2, 1559}, {3, 1561}, {4, 1560}};
        const int command = commands.value(in.value(QStringLiteral("layerAdjust")).toInt(), 0);
        if (command)
            ZMenuCommands::execCommand(command);
    }
    return replyText(QStringLiteral("ZorvaneMsg_LayerAdjust"));
}

QString ZRemoteMediaRequests::setBrowserUrl(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        const QString id = in.value(QStringLiteral("id")).toString();
        auto *page = qobject_cast<ZBrowserMediaItem *>(id.isEmpty() ? nullptr : ZMediaManager::instance()->findItem(id));
        const QString url = in.value(QStringLiteral("url")).toString();
        if (page && zremotemedia::comparableUrl(url) != zremotemedia::comparableUrl(page->path()))
            page->setPath(url);
    }
    return replyText(QStringLiteral("ZorvaneMsg_SetBrowserUrl"));
}

QString ZRemoteMediaRequests::getLotteryState(const QJsonObject &request)
{
    Q_UNUSED(request)
    int state = -1;
    for (const auto &entry : zremotemedia::liveLotteries()) {
        if (entry.second) {
            state = zremote::lotteryState(entry.first);
            break;
        }
    }
    return replyText(QStringLiteral("ZorvaneMsg_GetLotteryState"), QJsonObject{{QStringLiteral("state"), state}});
}

QString ZRemoteMediaRequests::updateLottery(const QJsonObject &request)
{
    Q_UNUSED(request)
    int state = -1;
    bool reported = false;
    for (const auto &entry : zremotemedia::liveLotteries()) {
        const int result = entry.first->toggleDraw();
        if (entry.second && !reported) {
            state = result;
            reported = true;
        }
    }
    return replyText(QStringLiteral("ZorvaneMsg_UpdateLotteryState"), QJsonObject{{QStringLiteral("state"), state}});
}

void ZRemoteMediaRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    registry.add(QStringLiteral("ZorvaneMsg_GetMediaLibs"), &ZRemoteMediaRequests::getMediaLibs);
    registry.add(QStringLiteral("ZorvaneMsg_GetThumbnail"), &ZRemoteMediaRequests::getThumbnail);
    registry.add(QStringLiteral("ZorvaneMsg_DropFile"), &ZRemoteMediaRequests::dropFile);
    registry.add(QStringLiteral("ZorvaneMsg_DeleteProgFile"), &ZRemoteMediaRequests::deleteProgFile);
    registry.add(QStringLiteral("ZorvaneMsg_FilePositionChanged"), &ZRemoteMediaRequests::filePositionChanged);
    registry.add(QStringLiteral("ZorvaneMsg_ClearFileOnCanvas"), &ZRemoteMediaRequests::clearFileOnCanvas);
    registry.add(QStringLiteral("ZorvaneMsg_UpdateProgFileList"), &ZRemoteMediaRequests::updateProgFileList);
    registry.add(QStringLiteral("ZorvaneMsg_LayerAdjust"), &ZRemoteMediaRequests::layerAdjust);
    registry.add(QStringLiteral("ZorvaneMsg_SetBrowserUrl"), &ZRemoteMediaRequests::setBrowserUrl);
    registry.add(QStringLiteral("ZorvaneMsg_GetLotteryState"), &ZRemoteMediaRequests::getLotteryState);
    registry.add(QStringLiteral("ZorvaneMsg_UpdateLottery"), &ZRemoteMediaRequests::updateLottery);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponeGetMediaLibs(const QJsonObject &request, QWebSocket *socket)
{
    return ZRemoteMediaRequests(m_identificationID).getMediaLibs(request, socket);
}

QString ZWebSocketResponeHandler::onResponeGetThumbnail(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).getThumbnail(request);
}

QString ZWebSocketResponeHandler::onResponeDropFile(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).dropFile(request);
}

QString ZWebSocketResponeHandler::onResponeDeleteProgFile(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).deleteProgFile(request);
}

QString ZWebSocketResponeHandler::onResponeFilePositionChanged(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).filePositionChanged(request);
}

QString ZWebSocketResponeHandler::onResponeClearFileOnCanvas(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).clearFileOnCanvas(request);
}

QString ZWebSocketResponeHandler::onResponeUpdateProgFileList(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).updateProgFileList(request);
}

QString ZWebSocketResponeHandler::onResponeLayerAdjust(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).layerAdjust(request);
}

QString ZWebSocketResponeHandler::onResponeSetBrowserUrl(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).setBrowserUrl(request);
}

QString ZWebSocketResponeHandler::onResponeGetLotteryState(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).getLotteryState(request);
}

QString ZWebSocketResponeHandler::onResponeUpdateLottery(const QJsonObject &request)
{
    return ZRemoteMediaRequests(m_identificationID).updateLottery(request);
}
