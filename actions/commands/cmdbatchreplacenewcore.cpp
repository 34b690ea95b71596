#include "actions/commands/cmdbatchreplacenewcore.h"

#include <QPointer>

#include "actions/commands/cmdfilelookup.h"
#include "actions/commands/cmdnewcore.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/core/zreadywait.h"

namespace CmdImpl {
namespace ProgramFile {

BatchReplaceNewCore::BatchReplaceNewCore(const QStringList &fileGuids) : m_files(fileGuids)
{
    writeFields(*this);
}

BatchReplaceNewCore::BatchReplaceNewCore(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void BatchReplaceNewCore::redo()
{
    QList<QPair<QString, NewCoreState>> renewed;
    QPointer<ZProgramItem> program;
    for (const QString &guid : qAsConst(m_files)) {
        // A missing item is skipped: the others still get their objects
        ZProgramFileItemBase *file = findFileItem(guid);
        if (!file)
            continue;
        program = file->program();
        const NewCoreState state = NewCoreState::of(file);
        if (renewEngineObject(file, file->previewMode()))
            renewed.append({guid, state});
    }
    if (m_files.isEmpty()) {
        ZStageItem *stage = StageManagerGetter() ? StageManagerGetter()->findStage(ZStageIds::PreeditStage) : nullptr;
        program = stage ? stage->mainProgram() : nullptr;
    }
    if (program)
        ZReadyWait::syncRequestOnMain(ZReadyWait::ProgramsLoaded, {program->guid()}, 10000);
    for (const auto &entry : qAsConst(renewed)) {
        if (ZProgramFileItemBase *file = findFileItem(entry.first))
            finishRenewal(file, entry.second);
    }
}

} // namespace ProgramFile
} // namespace CmdImpl
