#include "actions/commands/cmdprogramfilesetmute.h"

#include "actions/commands/cmdfilelookup.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/media/zmediakindinfo.h"

namespace CmdImpl {
namespace ProgramFile {

namespace {
// Video, audio, capture card, network stream and playlist carry sound.
int soundTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::CarriesSound);
}

} // namespace

SetMute::SetMute(const QString &fileGuid, bool mute)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_mute(mute)
{
    writeFields(*this);
}

SetMute::SetMute(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetMute::redo()
{
    ZProgramFileItemBase *file = fileItemPreparedForPreedit(m_file.guid());
    if (!file)
        return;
    if (!m_mute && (file->mediaType() & soundTypes())
        && ZConfiger::instance()->getConfigInt(QStringLiteral("AudioMode")) == 0) {
        ZProgramItem *program = file->program();
        ZProgramFileItemBase *audible = program ? program->getOneProgramFileAuioEnabled(file) : nullptr;
        if (audible)
            audible->setAudioEnabled(false, true);
    }
    file->setAudioEnabled(!m_mute, true);
}

} // namespace ProgramFile
} // namespace CmdImpl
