#pragma once

#include <tuple>

#include "kinds/items/countdown/st_countdownmediastru.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Hands the settings to a count-down item. The text travels in the pack (key 2) and is not read
// by redo. Runs only where the item exists as a count-down item.
class ZV_EXPORT TimerSetting : public ItemRecordCommand<ZCountDownMediaItem, st_CountDownMediaStru>
{
    ZV_COMMAND(TimerSetting, 245)

public:
    TimerSetting(ZMediaItemBase *item, const st_CountDownMediaStru &settings, const QString &text);
    explicit TimerSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return std::tuple_cat(ItemRecordCommand::fields(), ZCMD::fieldList(ZCMD::arg(2, &TimerSetting::m_text)));
    }

    void redo() override;
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace Media
} // namespace CmdImpl
