#pragma once

#include <QVariantMap>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace GlobalCtrl {

// Writes setting values into the configuration store and announces the written keys (1102).
// The map travels as one value at position 0.
class ZV_EXPORT SysSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(SysSetting, 6)

public:
    explicit SysSetting(const QVariantMap &values);
    explicit SysSetting(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::arg(0, &SysSetting::m_values)); }

    // Writes the keys in key order; a received command writes only keys synchronised for this
    // host's role. Message 1102 lists the written keys; nothing for an empty map.
    void redo() override;

    QVariantMap values() const { return m_values; }

protected:
    int attributes() const override { return 0x25; }

private:
    QVariantMap m_values;
};

} // namespace GlobalCtrl
} // namespace CmdImpl
