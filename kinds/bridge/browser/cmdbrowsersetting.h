#pragma once

#include <tuple>

#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "kinds/items/zitemrecordcommand.h"

namespace CmdImpl {
namespace Media {

// Hands web page settings (in their stream form) to a web page item, with the apply-locally flag
// (key 2). With the flag 0 the first run on the building host leaves the item alone (it already
// shows the settings); every other run applies the record where it differs from the item's.
// Runs only where the item exists as a web page.
class ZV_EXPORT BrowserSetting : public ItemStreamCommand<ZBrowserMediaItem, BrowserParams>
{
    ZV_COMMAND(BrowserSetting, 239)

public:
    BrowserSetting(ZMediaItemBase *item, const BrowserParams &params, bool applyLocally);
    explicit BrowserSetting(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return std::tuple_cat(ItemStreamCommand::fields(),
                              ZCMD::fieldList(ZCMD::arg(2, &BrowserSetting::m_applyLocally)));
    }

    void redo() override;

    const BrowserParams &params() const { return m_settings; }
    bool applyLocally() const { return m_applyLocally; }

private:
    bool m_applyLocally = false;
    // Built from typed arguments and not run yet.
    bool m_firstLocalRun = false;
};

} // namespace Media
} // namespace CmdImpl
