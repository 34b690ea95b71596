// Remote requests on the canvas view, the monitors and screens, the texture limit and the work mode.
#include "drivers/remote/zremotecanvasrequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include "engine/core/ivideoplayercom.h"
#include "model/stage/st_monitorinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "drivers/remote/iremotecanvasview.h"
#include "drivers/remote/zremotejson.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/iengineaccess.h"
#include "drivers/remote/zwebsocketmanager.h"

namespace zremotecanvas {

constexpr int kFallbackTexture = 15000;

IRemoteCanvasView *editView()
{
    IRemoteCanvasView *area = ZWebSocketManager::instance()->programEditWidget();
    return area && area->hasCanvasView() ? area : nullptr;
}

// The eight corners as the nearest integers, comma-separated.
QString roundedCorners(const PointRect &rect)
{
    QStringList parts;
    for (const PointD &corner : rect.pt)
        parts << QString::number(qRound(corner.x)) << QString::number(qRound(corner.y));
    return parts.join(QLatin1Char(','));
}

} // namespace zremotecanvas

QString ZRemoteCanvasRequests::canvasScaleChanged(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    IRemoteCanvasView *view = zremotecanvas::editView();
    if (!in.isEmpty() && view) {
        const int step = in.value(QStringLiteral("scaleAdd")).toInt();
        if (step == 1 || step == -1)
            view->remoteScaleStep(step);
    }
    return replyText(QStringLiteral("ZorvaneMsg_CanvasScaleChanged"));
}

QString ZRemoteCanvasRequests::canvasViewArea(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    IRemoteCanvasView *view = zremotecanvas::editView();
    if (!in.isEmpty() && view)
        view->remoteScrollTo(in.value(QStringLiteral("cavasXOffset")).toInt(), in.value(QStringLiteral("cavasYOffset")).toInt());
    return replyText(QStringLiteral("ZorvaneMsg_UpdateViewCanvasInfo"));
}

QString ZRemoteCanvasRequests::getViewCanvasInfo(const QJsonObject &request)
{
    Q_UNUSED(request)
    const QString name = QStringLiteral("ZorvaneMsg_GetViewCanvasInfo");
    QJsonObject data;
    if (!zremote::viewCanvasInfo(ZWebSocketManager::instance()->programEditWidget(), &data)) {
        data.insert(QStringLiteral("canvasWidth"), zremote::kCanvasWidth);
        data.insert(QStringLiteral("canvasHeight"), zremote::kCanvasHeight);
    }
    return replyText(name, data);
}

QString ZRemoteCanvasRequests::monitors(const QJsonObject &request)
{
    Q_UNUSED(request)
    QJsonObject object = reply(QStringLiteral("ZorvaneMsg_Monitors"));
    QJsonArray monitors;
    if (ZMonitorManager *manager = MonitorManagerGetter()) {
        for (ZMonitorItem *monitor : manager->monitorList()) {
            const st_MonitorInfoStru info = monitor->getInfo();
            monitors.append(QJsonObject{{QStringLiteral("name"), info.name},
                                        {QStringLiteral("type"), true},
                                        {QStringLiteral("isclose"), info.bClosed},
                                        {QStringLiteral("position"), zremotecanvas::roundedCorners(info.position)}});
        }
    }
    if (!monitors.isEmpty())
        object.insert(QStringLiteral("data"), monitors);
    return zremote::toText(object);
}

QString ZRemoteCanvasRequests::updateScreenList(const QJsonObject &request)
{
    Q_UNUSED(request)
    QJsonObject object = reply(QStringLiteral("ZorvaneMsg_UpdateScreenList"));
    QJsonArray screens;
    if (ZMonitorManager *manager = MonitorManagerGetter()) {
        for (ZMonitorItem *screen : manager->screenList()) {
            if (!screen)
                continue;
            const st_MonitorInfoStru info = screen->getInfo();
            screens.append(QJsonObject{{QStringLiteral("name"), info.name},
                                       {QStringLiteral("dstRect"), zremote::cornerRect(info.position)}});
        }
    }
    if (!screens.isEmpty())
        object.insert(QStringLiteral("data"), screens);
    return zremote::toText(object);
}

QString ZRemoteCanvasRequests::getMaxTexture(const QJsonObject &request)
{
    Q_UNUSED(request)
    int width = zremotecanvas::kFallbackTexture;
    int height = zremotecanvas::kFallbackTexture;
    IEngineAccess *loader = activeEngineAccess();
    IVideoPlayerCOM *engine = loader ? loader->engine() : nullptr;
    int32_t adapter = -1;
    if (engine && engine->GetAdapter(&adapter) >= 0 && adapter >= 0) {
        ADAPTER_INFO info{};
        if (engine->GetAdapterInfo(adapter, &info) >= 0) {
            if (info.MaxTextureWidth >= 101 && info.MaxTextureHeight >= 101) {
                width = int(info.MaxTextureWidth);
                height = int(info.MaxTextureHeight);
            }
            loader->freeString(info.Description);
            loader->freeString(info.DeviceId);
        }
    }
    return replyText(QStringLiteral("ZorvaneMsg_GetMaxTexture"),
                     QJsonObject{{QStringLiteral("textureWidth"), width}, {QStringLiteral("textureHeight"), height}});
}

QString ZRemoteCanvasRequests::getPretidingMode(const QJsonObject &request)
{
    Q_UNUSED(request)
    // Tablets know this reply under the layer request's name
    return replyText(QStringLiteral("ZorvaneMsg_LayerAdjust"),
                     QJsonObject{{QStringLiteral("realMode"), ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"))}});
}

QString ZRemoteCanvasRequests::pretidingModeChanged(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty())
        ZUserCallerImpl::instance()->setWorkMode(in.value(QStringLiteral("realMode")).toBool() ? 1 : 0, 0);
    return replyText(QStringLiteral("ZorvaneMsg_SetPretidingMode"));
}

void ZRemoteCanvasRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    registry.add(QStringLiteral("ZorvaneMsg_CanvasScaleChanged"), &ZRemoteCanvasRequests::canvasScaleChanged);
    registry.add(QStringLiteral("ZorvaneMsg_CanvasViewArea"), &ZRemoteCanvasRequests::canvasViewArea);
    registry.add(QStringLiteral("ZorvaneMsg_GetViewCanvasInfo"), &ZRemoteCanvasRequests::getViewCanvasInfo);
    registry.add(QStringLiteral("ZorvaneMsg_Monitors"), &ZRemoteCanvasRequests::monitors);
    registry.add(QStringLiteral("ZorvaneMsg_UpdateScreenList"), &ZRemoteCanvasRequests::updateScreenList);
    registry.add(QStringLiteral("ZorvaneMsg_GetMaxTexture"), &ZRemoteCanvasRequests::getMaxTexture);
    registry.add(QStringLiteral("ZorvaneMsg_GetPretidingMode"), &ZRemoteCanvasRequests::getPretidingMode);
    registry.add(QStringLiteral("ZorvaneMsg_PretidingModeChanged"), &ZRemoteCanvasRequests::pretidingModeChanged);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponeCanvasScaleChanged(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).canvasScaleChanged(request);
}

QString ZWebSocketResponeHandler::onResponeCanvasViewArea(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).canvasViewArea(request);
}

QString ZWebSocketResponeHandler::onResponeGetViewCanvasInfo(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).getViewCanvasInfo(request);
}

QString ZWebSocketResponeHandler::onResponeMonitors(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).monitors(request);
}

QString ZWebSocketResponeHandler::onResponeUpdateScreenList(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).updateScreenList(request);
}

QString ZWebSocketResponeHandler::onResponeGetMaxTexture(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).getMaxTexture(request);
}

QString ZWebSocketResponeHandler::onResponeGetPretidingMode(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).getPretidingMode(request);
}

QString ZWebSocketResponeHandler::onResponePretidingModeChanged(const QJsonObject &request)
{
    return ZRemoteCanvasRequests(m_identificationID).pretidingModeChanged(request);
}
