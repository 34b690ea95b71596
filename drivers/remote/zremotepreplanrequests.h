#pragma once

#include <QJsonObject>
#include <QString>

#include "drivers/remote/zremoterequests.h"

class ZMediaItemBase;

// The requests on pre-plans.
// Registered by registerRequests, which initDriversRemote calls. Main thread.
class ZRemotePrePlanRequests : public ZRemoteRequests
{
public:
    using ZRemoteRequests::ZRemoteRequests;

    static void registerRequests(ZRemoteRequestRegistry &registry);

    QString addPreplan(const QJsonObject &request);
    QString updatePrePlan(const QJsonObject &request);
    QString playPrePlan(const QJsonObject &request);
    QString indexInvokePrePlan(const QJsonObject &request);
    QString getPrePlanUsingMark(const QJsonObject &request);

private:
    QString openPrePlan(const QString &name, ZMediaItemBase *item, bool onlySetReal);
};
