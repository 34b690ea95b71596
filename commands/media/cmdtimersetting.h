#pragma once

#include "st_countdownmediastru.h"
#include "zcommandaction.h"

class ZCountDownMediaItem;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Hands the settings to a count-down item. The text travels in the pack and is not read by redo.
// Runs only where the item exists as a count-down item.
class ZV_EXPORT TimerSetting : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 245;
    int type() const override { return TypeId; }

    TimerSetting(ZMediaItemBase *item, const st_CountDownMediaStru &settings, const QString &text);
    explicit TimerSetting(const ZDataPack &pack);

    void redo() override;
    const st_CountDownMediaStru &settings() const { return m_settings; }
    QString text() const { return m_text; }

private:
    ZCountDownMediaItem *m_item = nullptr;
    st_CountDownMediaStru m_settings;
    QString m_text;
};

} // namespace Media
} // namespace CmdImpl
