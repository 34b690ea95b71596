#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Hands a device description (name, video path, audio path, other information, parameters) to
// the capture-card item of the GUID, which reopens its device when the description changed.
// Nothing for a GUID that names no capture card or a list of other than five strings.
class ZV_EXPORT DeviceRefreshCore : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 261;
    int type() const override { return TypeId; }

    DeviceRefreshCore(const QString &guid, const QStringList &description);
    explicit DeviceRefreshCore(const ZDataPack &pack);

    void redo() override;
    QStringList description() const { return m_description; }

private:
    QString m_guid;
    QStringList m_description;
};

} // namespace Media
} // namespace CmdImpl
