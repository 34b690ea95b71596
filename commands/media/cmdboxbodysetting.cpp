#include "cmdboxbodysetting.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zboxbodymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<BoxBodySetting> boxbodysettingRegistration(BoxBodySetting::TypeId);
}

BoxBodySetting::BoxBodySetting(ZMediaItemBase *item, const st_BoxBodyMediaStru &settings)
    : m_item(dynamic_cast<ZBoxBodyMediaItem *>(item)), m_settings(settings)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_settings.pack(record);
    addObjectPrecondition(0, m_item);
}

BoxBodySetting::BoxBodySetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_settings.unpack(record);
    addObjectPrecondition(0, m_item);
}

void BoxBodySetting::redo()
{
    if (m_item)
        m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
