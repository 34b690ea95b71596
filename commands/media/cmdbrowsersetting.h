#pragma once

#include "browserparams.h"
#include "zcommandaction.h"

class ZBrowserMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Hands web page settings to a web page item: the item (key 0, its GUID, resolved by a
// precondition), the record's stream form (key 1, a byte array) and the apply-locally flag
// (key 2). With the flag 0 the first run on the building host leaves the item alone (it already
// shows the settings); every other run applies the record where it differs from the item's.
class ZV_EXPORT BrowserSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 239;
    int type() const override { return TypeId; }

    BrowserSetting(ZMediaItemBase *item, const BrowserParams &params, bool applyLocally);
    explicit BrowserSetting(const ZDataPack &pack);

    void redo() override;

    const BrowserParams &params() const { return m_params; }
    bool applyLocally() const { return m_applyLocally; }

private:
    ZBrowserMediaItem *m_item = nullptr;
    BrowserParams m_params;
    bool m_applyLocally = false;
    // Built from typed arguments and not run yet.
    bool m_firstLocalRun = false;
};

} // namespace Media
} // namespace CmdImpl
