#pragma once

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a count-down item (flag true, type 0x40000) or a count-up item (false, 0x400000) under
// the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddTimer : public AddMediaWith2G
{
public:
    static constexpr int TypeId = 223;
    int type() const override { return TypeId; }

    AddTimer(const QString &guid, ZMediaGroup *group, bool countDown);
    explicit AddTimer(const ZDataPack &pack);

    void redo() override;
    bool isCountDown() const { return m_countDown; }

private:
    bool m_countDown = true;
};

} // namespace Media
} // namespace CmdImpl
