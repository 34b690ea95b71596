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
public:
    static constexpr int TypeId = 241;
    int type() const override { return TypeId; }

    OfficePrevNext(ZMediaItemBase *media, int previous);
    explicit OfficePrevNext(const ZDataPack &pack);

    void redo() override;
    // One OfficePrevNext per document, executed at once: 0 forward, 1 back.
    static void turnPages(const QList<ZMediaItemBase *> &items, bool previous);

protected:
    int attributes() const override { return 0x25; }

private:
    ZOfficeMedia *m_media = nullptr;
    int m_previous = 0;
};

} // namespace Media
} // namespace CmdImpl
