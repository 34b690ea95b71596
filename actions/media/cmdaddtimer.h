#pragma once

#include <tuple>

#include "kinds/items/cmdaddmediawith2g.h"

namespace CmdImpl {
namespace Media {

// Makes a count-down item (flag true, type 0x40000) or a count-up item (false, 0x400000) under
// the GUID; nothing when the GUID names a live object.
class ZV_EXPORT AddTimer : public AddMediaWith2G
{
    ZV_COMMAND(AddTimer, 223)

public:
    AddTimer(const QString &guid, ZMediaGroup *group, bool countDown);
    explicit AddTimer(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return std::tuple_cat(AddMediaWith2G::fields(), ZCMD::fieldList(ZCMD::arg(2, &AddTimer::m_countDown)));
    }

    void redo() override;
    bool isCountDown() const { return m_countDown; }

private:
    bool m_countDown = true;
};

} // namespace Media
} // namespace CmdImpl
