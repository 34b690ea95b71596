#include "kinds/items/arttext/cmdmodifycolorfulword.h"

#include <QDataStream>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"

namespace CmdImpl {
namespace Media {

ModifyColorfulWord::ModifyColorfulWord(const ZDataPack &pack) : ItemStreamCommand(pack)
{
    const QByteArray bytes = readArg(1).toByteArray();
    QDataStream stream(bytes);
    ColorfulWord::ZColorfulWordParam checked;
    bool textureRefused = false;
    m_readable = ColorfulWord::readParam(stream, checked, &textureRefused);
    if (m_readable && textureRefused)
        ColorfulWord::logRefusedTexture(checked);
}

void ModifyColorfulWord::redo()
{
    if (!m_item || !m_readable)
        return;
    m_item->applySettings(m_settings);
    zmsg::post<ZMsg::ItemRenamed>(m_item, m_item.get(), false);
}

} // namespace Media
} // namespace CmdImpl
