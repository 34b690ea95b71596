#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZOfficeMedia;

namespace CmdImpl {
namespace Media {

// Turns an office document one page back (flag 1) or forward (flag 0), within its pages. Runs only
// where the item exists as an office document.
class ZV_EXPORT OfficePrevNext : public ZCMD::ZCommandAction
{
    ZV_COMMAND(OfficePrevNext, 241)

public:
    OfficePrevNext(ZMediaItemBase *media, int previous);
    explicit OfficePrevNext(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::target(0, &OfficePrevNext::m_media), ZCMD::arg(1, &OfficePrevNext::m_previous));
    }

    void redo() override;
    // One OfficePrevNext per document, executed at once: 0 forward, 1 back.
    static void turnPages(const QList<ZMediaItemBase *> &items, bool previous);

protected:
    int attributes() const override { return 0x25; }

private:
    ZCMD::ZObjectRef<ZOfficeMedia> m_media;
    int m_previous = 0;
};

} // namespace Media
} // namespace CmdImpl
