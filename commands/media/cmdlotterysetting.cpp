#include "cmdlotterysetting.h"

#include "zcommandfactory.h"
#include "zdatapack.h"
#include "zlotterymediaitem.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<LotterySetting> lotterySettingRegistration(LotterySetting::TypeId);
}

LotterySetting::LotterySetting(ZMediaItemBase *item, const LotteryData &data)
    : m_item(dynamic_cast<ZLotteryMediaItem *>(item)), m_data(data)
{
    writeObjectArg(0, item);
    ZDataPack record = writeRecordArg(1);
    m_data.packMembers(record);
    addObjectPrecondition(0, m_item);
}

LotterySetting::LotterySetting(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const ZDataPack record = readRecordArg(1);
    if (record.isValid())
        m_data.unpackMembers(record);
    addObjectPrecondition(0, m_item);
}

void LotterySetting::redo()
{
    if (m_item)
        m_item->setData(m_data);
}

} // namespace Media
} // namespace CmdImpl
