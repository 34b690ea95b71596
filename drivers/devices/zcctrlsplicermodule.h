#pragma once

#include "drivers/devices/zcctrlcommonmodule.h"

namespace CentralControl {

// A video-wall splicer module (type 2): a common module whose record adds the splicer's
// connection and its audio matrix. The first group holds the two linkage packages, whose command
// texts are templates with "#param1" and "#param2". Main thread.
class ZV_EXPORT ZCCtrlSplicerModule : public ZCCtrlCommonModule
{
    Q_OBJECT

public:
    // Defaults and an empty audio matrix; no command group (see initLinkageGroups).
    explicit ZCCtrlSplicerModule(const QString &name, QObject *parent = nullptr);
    explicit ZCCtrlSplicerModule(const QJsonObject &json, QObject *parent = nullptr);
    ~ZCCtrlSplicerModule() override;

    QJsonObject toJson() const override;
    // Every splicer key is read, present or not (missing: 0 or empty).
    void fromJson(const QJsonObject &json) override;
    QSharedPointer<st_SplicerModuleStru> splicerData() const { return m_splicer; }

    // Appends the group "组1" holding "切换信号源联动切换音频" and "设置输出音量" to the root.
    static void initLinkageGroups(const CmdLetPtr &root);

private:
    QJsonObject audioMatrixToJson() const;
    void audioMatrixFromJson(const QJsonObject &json);

    QSharedPointer<st_SplicerModuleStru> m_splicer;
};

} // namespace CentralControl
