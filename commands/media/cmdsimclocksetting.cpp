#include "cmdsimclocksetting.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zsimulateclockmediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<SimClockSetting> simclocksettingRegistration(SimClockSetting::TypeId);
}

SimClockSetting::SimClockSetting(ZMediaItemBase *item, const st_SimulateClockMediaStru::_SimulateClockInfo &settings)
    : m_item(dynamic_cast<ZSimulateClockMediaItem *>(item)), m_settings(settings)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_settings.pack(record);
    addObjectPrecondition(0, m_item);
}

SimClockSetting::SimClockSetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_settings.unpack(record);
    addObjectPrecondition(0, m_item);
}

void SimClockSetting::redo()
{
    if (m_item)
        m_item->applySettings(m_settings);
}

} // namespace Media
} // namespace CmdImpl
