#pragma once

#include "base/core/zcommandaction.h"
#include "base/core/zexcelpagesetting.h"

class ZExcelMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Applies the inverted flag, automatic page turning and the page settings to an Excel item. Runs
// only where the item exists as an Excel item.
class ZV_EXPORT ExcelSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 232;
    int type() const override { return TypeId; }

    ExcelSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted, const ExcelPageSetting &page);
    // A pack without page settings reads margins 0, size -1 x -1, 1, 50, true and white.
    explicit ExcelSetting(const ZDataPack &pack);

    void redo() override;
    ExcelPageSetting page() const { return m_page; }

private:
    ZExcelMediaItem *m_item = nullptr;
    bool m_autoTurn = false;
    int m_interval = 0;
    bool m_inverted = false;
    ExcelPageSetting m_page;
};

} // namespace Media
} // namespace CmdImpl
