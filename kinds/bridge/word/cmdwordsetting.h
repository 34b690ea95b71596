#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZOfficeMedia;

namespace CmdImpl {
namespace Media {

// Applies automatic page turning and the inverted flag to a Word or PDF item. Runs only where the
// item exists as a Word or PDF item.
class ZV_EXPORT WordSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 234;
    int type() const override { return TypeId; }

    WordSetting(ZMediaItemBase *item, bool autoTurn, int intervalMs, bool inverted);
    explicit WordSetting(const ZDataPack &pack);

    void redo() override;

private:
    ZOfficeMedia *m_item = nullptr;
    bool m_autoTurn = false;
    int m_interval = 0;
    bool m_inverted = false;
};

} // namespace Media
} // namespace CmdImpl
