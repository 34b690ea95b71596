#include "actions/media/cmdaddtimer.h"

#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "model/media/zmediagroup.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/media/zmediatypes.h"

namespace CmdImpl {
namespace Media {

AddTimer::AddTimer(const QString &guid, ZMediaGroup *group, bool countDown)
    : AddMediaWith2G(guid, group, ExtendedFields{}), m_countDown(countDown)
{
    writeFields(*this);
}

AddTimer::AddTimer(const ZDataPack &pack) : AddMediaWith2G(pack, ExtendedFields{})
{
    readFields(*this);
}

void AddTimer::redo()
{
    if (m_guid.isEmpty() || ZSafeObjectRegistry::instance()->contains(m_guid))
        return finishCreation(nullptr);
    const int mediaType = m_countDown ? MT_CountDown : MT_CountUp;
    auto *item = new ZCountDownMediaItem(mediaType, m_guid, ZMediaItemBase::typeName(mediaType));
    st_CountDownMediaStru settings = item->settings();
    settings._bCountDown = m_countDown;
    item->setSettings(settings);
    if (ZMediaGroup *group = m_group)
        group->addChild(item, -1, false);
    finishCreation(item);
}

} // namespace Media
} // namespace CmdImpl
