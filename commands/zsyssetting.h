#pragma once

#include <QVariantMap>

#include "zcommandbase.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Writes setting values into the configuration store and announces the changed keys (1102).
class ZV_EXPORT SysSetting : public ZCMD::ZCommandBase
{
public:
    static constexpr int kId = 6;

    explicit SysSetting(const QVariantMap &values);

    // True; the changed keys are posted with message 1102.
    QVariant redo() override;
    void undo() override;

    QVariantMap values() const { return m_values; }

private:
    QVariantMap m_values;
    QVariantMap m_previous;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
