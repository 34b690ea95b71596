#pragma once

#include <QString>

#include "zcommandaction.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes an Office document media show a page (from 0).
class ZV_EXPORT OfficeChanagePage : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 242;
    int type() const override { return TypeId; }

    OfficeChanagePage(ZMediaItemBase *media, int page);
    QString mediaGuid() const { return m_media; }
    int page() const { return m_page; }
    // True when the media is an Office document holding the page.
    void redo() override;

private:
    QString m_media;
    int m_page = 0;
};

} // namespace Media
} // namespace CmdImpl
