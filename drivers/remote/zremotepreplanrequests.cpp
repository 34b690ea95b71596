// Remote requests on pre-plans.
#include "drivers/remote/zremotepreplanrequests.h"

#include "drivers/remote/zremoterequestregistry.h"
#include "drivers/remote/zwebsocketresponehandler.h"

#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "drivers/remote/zremotejson.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"
#include "drivers/remote/zwebsocketmanager.h"
#include "model/media/zmediatypes.h"

namespace zremotepreplan {

constexpr int kPrePlanType = MT_PrePlan;

// 0 for an ordinary group; for the key-picture group 2 with "RT_PIC_KV", else 1.
int keyPictureMode(ZMediaGroup *current)
{
    if (!current || !current->isKVGroup())
        return 0;
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RT_PIC_KV")) ? 2 : 1;
}

} // namespace zremotepreplan

QString ZRemotePrePlanRequests::addPreplan(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_AddPreplan");
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty()) {
        QJsonObject bare{{QStringLiteral("ZorvaneMsg"), name}, {QStringLiteral("identificationID"), m_identificationID}};
        return zremote::toText(bare);
    }
    auto refuse = [&](int error, const QString &message) {
        return replyText(name, QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("msg"), message}}, 0);
    };
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *current = media->currentGroup();
    QString wanted = in.value(QStringLiteral("name")).toString();
    if (wanted.isEmpty()) {
        wanted = uniquePrePlanName(0, current && current->isKVGroup(), QString());
    } else {
        const QString trimmed = wanted.trimmed();
        for (ZMediaItemBase *item : media->itemsOfTypes(zremotepreplan::kPrePlanType)) {
            if (item->name() == trimmed)
                return refuse(1, QStringLiteral("与其他预案重名"));
        }
    }
    ZMediaGroup *library = media->topGroup(8);
    ZMediaGroup *target = current && library ? library->childGroupAt(current->indexInParent()) : nullptr;
    ZStageManager *stages = StageManagerGetter();
    ZPrePlanMediaItem *made = nullptr;
    if (target && stages && stages->currentStage())
        made = createPrePlanFromStage(stages->currentStage(), wanted, target, 0,
                                      zremotepreplan::keyPictureMode(current), 0, ZSafeObjectRegistry::createGuid());
    if (!made)
        return refuse(0, QStringLiteral("未知错误"));
    return replyText(name, QJsonObject{{QStringLiteral("type"), made->mediaType()},
                                       {QStringLiteral("name"), wanted},
                                       {QStringLiteral("id"), made->guid()}});
}

QString ZRemotePrePlanRequests::updatePrePlan(const QJsonObject &request)
{
    const QJsonObject in = zremote::params(request);
    if (!in.isEmpty()) {
        const QString id = in.value(QStringLiteral("id")).toString();
        auto *preplan = qobject_cast<ZPrePlanMediaItem *>(id.isEmpty() ? nullptr : ZMediaManager::instance()->findItem(id));
        ZStageManager *stages = StageManagerGetter();
        if (preplan && stages && stages->currentStage())
            ZUserCallerImpl::instance()->capturePreplanFromStage(preplan->guid(), stages->currentStage()->guid(), 0);
    }
    return replyText(QStringLiteral("ZorvaneMsg_UpdatePreplan"));
}

QString ZRemotePrePlanRequests::openPrePlan(const QString &name, ZMediaItemBase *item, bool onlySetReal)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(item);
    const bool real = onlySetReal || ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageManager *stages = StageManagerGetter();
    ZStageItem *stage = stages ? stages->findStage(QLatin1String(real ? zremote::kRealStage : zremote::kPreeditStage)) : nullptr;
    if (preplan && stage)
        ZUserCallerImpl::instance()->openPreplan(preplan->guid(), stage->guid(), real ? 1 : 0, false);
    return replyText(name, QJsonObject());
}

QString ZRemotePrePlanRequests::playPrePlan(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_PlayPrePlan");
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty())
        return replyText(name, QJsonObject());
    const QString id = in.value(QStringLiteral("id")).toString();
    return openPrePlan(name, id.isEmpty() ? nullptr : ZMediaManager::instance()->findItem(id),
                       in.value(QStringLiteral("onlySetReal")).toBool());
}

QString ZRemotePrePlanRequests::indexInvokePrePlan(const QJsonObject &request)
{
    const QString name = QStringLiteral("ZorvaneMsg_IndexInvokePrePlan");
    const QJsonObject in = zremote::params(request);
    if (in.isEmpty())
        return replyText(name, QJsonObject());
    ZMediaGroup *library = ZMediaManager::instance()->topGroup(8);
    ZMediaGroup *group = library ? library->childGroupAt(in.value(QStringLiteral("groupIndex")).toInt()) : nullptr;
    const int index = in.value(QStringLiteral("index")).toInt();
    ZMediaNode *child = group && index >= 0 && index < group->childCount() ? group->children().at(index) : nullptr;
    return openPrePlan(name, qobject_cast<ZMediaItemBase *>(child), in.value(QStringLiteral("onlySetReal")).toBool());
}

QString ZRemotePrePlanRequests::getPrePlanUsingMark(const QJsonObject &request)
{
    Q_UNUSED(request)
    ZWebSocketManager *manager = ZWebSocketManager::instance();
    return replyText(QStringLiteral("ZorvaneMsg_UpdatePrePlanUsingMark"),
                     QJsonObject{{QStringLiteral("outPutingPrePlanId"), manager->outputingPrePlanId()},
                                 {QStringLiteral("editingPrePlanId"), manager->editingPrePlanId()}});
}

void ZRemotePrePlanRequests::registerRequests(ZRemoteRequestRegistry &registry)
{
    registry.add(QStringLiteral("ZorvaneMsg_AddPreplan"), &ZRemotePrePlanRequests::addPreplan);
    registry.add(QStringLiteral("ZorvaneMsg_UpdatePrePlan"), &ZRemotePrePlanRequests::updatePrePlan);
    registry.add(QStringLiteral("ZorvaneMsg_PlayPrePlan"), &ZRemotePrePlanRequests::playPrePlan);
    registry.add(QStringLiteral("ZorvaneMsg_IndexInvokePrePlan"), &ZRemotePrePlanRequests::indexInvokePrePlan);
    registry.add(QStringLiteral("ZorvaneMsg_GetPrePlanUsingMark"), &ZRemotePrePlanRequests::getPrePlanUsingMark);
}

// The exported handler's operations answer as the registered ones do
QString ZWebSocketResponeHandler::onResponeAddPreplan(const QJsonObject &request)
{
    return ZRemotePrePlanRequests(m_identificationID).addPreplan(request);
}

QString ZWebSocketResponeHandler::onResponeUpdatePrePlan(const QJsonObject &request)
{
    return ZRemotePrePlanRequests(m_identificationID).updatePrePlan(request);
}

QString ZWebSocketResponeHandler::onResponePlayPrePlan(const QJsonObject &request)
{
    return ZRemotePrePlanRequests(m_identificationID).playPrePlan(request);
}

QString ZWebSocketResponeHandler::onResponeIndexInvokePrePlan(const QJsonObject &request)
{
    return ZRemotePrePlanRequests(m_identificationID).indexInvokePrePlan(request);
}

QString ZWebSocketResponeHandler::onResponeGetPrePlanUsingMark(const QJsonObject &request)
{
    return ZRemotePrePlanRequests(m_identificationID).getPrePlanUsingMark(request);
}
