#pragma once

#include "base/core/zcommandaction.h"

class ZMediaItemBase;
class ZOfficeMedia;

namespace CmdImpl {
namespace Media {

// Makes an office document show a page (from 0); nothing for a page it does not hold. Runs only
// where the item exists as an office document.
class ZV_EXPORT OfficeChanagePage : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 242;
    int type() const override { return TypeId; }

    OfficeChanagePage(ZMediaItemBase *media, int page);
    explicit OfficeChanagePage(const ZDataPack &pack);

    void redo() override;
    ZOfficeMedia *media() const { return m_media; }
    int page() const { return m_page; }

protected:
    int attributes() const override { return 0x25; }

private:
    ZOfficeMedia *m_media = nullptr;
    int m_page = 0;
};

} // namespace Media
} // namespace CmdImpl
