#include "cmdmodifycolorfulword.h"

#include "zcolofulwordmediaitem.h"
#include "zcommandfactory.h"
#include "zmsgengine.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<ModifyColorfulWord> modifyColorfulWordRegistration(ModifyColorfulWord::TypeId);
}

ModifyColorfulWord::ModifyColorfulWord(ZMediaItemBase *item, const ColorfulWord::ZColorfulWordParam &settings)
    : m_item(dynamic_cast<ZColofulWordMediaItem *>(item)), m_settings(settings)
{
    writeObjectArg(0, item);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_settings;
    writeArg(1, bytes);
    addObjectPrecondition(0, m_item);
}

ModifyColorfulWord::ModifyColorfulWord(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    const QByteArray bytes = readArg(1).toByteArray();
    QDataStream stream(bytes);
    stream >> m_settings;
    addObjectPrecondition(0, m_item);
}

void ModifyColorfulWord::redo()
{
    if (!m_item)
        return;
    m_item->applySettings(m_settings);
    ZMsgEngine::instance()->postDataFrom(m_item, 1605, m_item, false);
}

} // namespace Media
} // namespace CmdImpl
