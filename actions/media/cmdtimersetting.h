#pragma once

#include <tuple>

#include "kinds/items/countdown/st_countdownmediastru.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Hands the settings to a count-down item and renames it to the settings' name (key 3; a blank
// one keeps the item's name). The text travels in the pack (key 2) and is not read by redo. Runs
// only where the item exists as a count-down item.
class ZV_EXPORT TimerSetting : public ItemRecordCommand<ZCountDownMediaItem, st_CountDownMediaStru>
{
    ZV_COMMAND(TimerSetting, 245)

public:
    TimerSetting(ZMediaItemBase *item, const st_CountDownMediaStru &settings, const QString &text);
    explicit TimerSetting(const ZDataPack &pack);
    // The name came after the record and the text: a pack of an earlier build lacks it, and an
    // earlier build's reader skips it
    static constexpr auto fields()
    {
        return std::tuple_cat(ItemRecordCommand::fields(),
                              ZCMD::fieldList(ZCMD::arg(2, &TimerSetting::m_text), ZCMD::arg(3, &TimerSetting::m_name)));
    }

    void redo() override;
    QString text() const { return m_text; }
    QString name() const { return m_name; }

private:
    QString m_text;
    QString m_name;
};

} // namespace Media
} // namespace CmdImpl
