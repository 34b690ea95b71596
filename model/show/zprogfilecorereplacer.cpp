#include "model/show/zprogfilecorereplacer.h"

#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zshowflowevents.h"
#include "model/media/zmediakindinfo.h"

namespace zprogfilecorereplacer {
} // namespace zprogfilecorereplacer

bool ZProgFileCoreReplacer::isCandidate(ZProgramFileItemBase *file)
{
    return file && !dynamic_cast<ZCoreSingleCoreMediaItemBase *>(file->mediaItem()) &&
           !ZMediaKinds::has(file->mediaType(), ZMediaKindInfo::NoSharedCoreReplace) && file->isCoreShared(true);
}

void ZProgFileCoreReplacer::batchPackReplace(ZProgramItem *program)
{
    emit ZShowFlowEvents::instance()->programCoresReplaceRequested(program);
}

void ZProgFileCoreReplacer::packReplace(const QList<ZProgramFileItemBase *> &files, ZProgramItem *program)
{
    emit ZShowFlowEvents::instance()->fileCoresReplaceRequested(files, program);
}

void ZProgFileCoreReplacer::packReplaceOne(ZProgramFileItemBase *file, ZProgramItem *program)
{
    packReplace({file}, program);
}
