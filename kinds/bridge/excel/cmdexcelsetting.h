#pragma once

#include "base/core/zcommandaction.h"
#include "base/core/zexcelpagesetting.h"

class ZExcelMediaItem;
class ZMediaItemBase;

// The page settings travel in a command as their positional members
inline void packRecord(const ExcelPageSetting &page, ZDataPack &pack)
{
    page.packMembers(pack);
}
inline void unpackRecord(ExcelPageSetting &page, const ZDataPack &pack)
{
    page.unpackMembers(pack);
}

namespace CmdImpl {
namespace Media {

// Applies the inverted flag, automatic page turning and the page settings to an Excel item. Runs
// only where the item exists as an Excel item.
class ZV_EXPORT ExcelSetting : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ExcelSetting, 232)

public:
    ExcelSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted, const ExcelPageSetting &page);
    // A pack without page settings reads margins 0, size -1 x -1, 1, 50, true and white.
    explicit ExcelSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        using C = ExcelSetting;
        return ZCMD::fieldList(ZCMD::target(0, &C::m_item), ZCMD::arg(1, &C::m_autoTurn), ZCMD::arg(2, &C::m_interval),
                               ZCMD::arg(3, &C::m_inverted), ZCMD::record(4, &C::m_page));
    }

    void redo() override;
    ExcelPageSetting page() const { return m_page; }

private:
    ZCMD::ZObjectRef<ZExcelMediaItem> m_item;
    bool m_autoTurn = false;
    int m_interval = 0;
    bool m_inverted = false;
    ExcelPageSetting m_page;
};

} // namespace Media
} // namespace CmdImpl
