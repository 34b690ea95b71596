#include "actions/commands/cmdprogramfileseek.h"

#include "actions/commands/cmdfilelookup.h"
#include "engine/core/ivideoplayercom.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zshowengine.h"

namespace CmdImpl {
namespace ProgramFile {

Seek::Seek(const QString &fileGuid, qint64 position)
    : m_file(ZCMD::ZObjectRef<ZProgramFileItemBase>::fromGuid(fileGuid)), m_position(position)
{
    writeFields(*this);
}

Seek::Seek(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void Seek::redo()
{
    ZProgramFileItemBase *file = fileItemPreparedForPreedit(m_file.guid());
    if (!file)
        return;
    int64_t clock = 0;
    if (IVideoPlayerCOM *player = ZShowEngine::player())
        player->GetAlignedFrameTime(2, &clock);
    file->seek(m_position, clock);
}

bool Seek::merge(const QSharedPointer<ZCMD::ZCommandBase> &newer)
{
    if (!newer || newer->type() != TypeId)
        return false;
    const auto *seek = dynamic_cast<const Seek *>(newer.data());
    if (!seek || seek->m_file.guid() != m_file.guid())
        return false;
    m_position = seek->m_position;
    // Forwarded later with the newer position
    writeArg(PositionArg, m_position);
    return true;
}

} // namespace ProgramFile
} // namespace CmdImpl
