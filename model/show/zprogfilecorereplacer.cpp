#include "model/show/zprogfilecorereplacer.h"

#include "model/media/zcoresinglecoremediaitembase.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zshowflowevents.h"

namespace zprogfilecorereplacer {
constexpr int ExcludedKinds = 0x11000000; // lottery, picture sequence
} // namespace zprogfilecorereplacer

bool ZProgFileCoreReplacer::isCandidate(ZProgramFileItemBase *file)
{
    return file && !dynamic_cast<ZCoreSingleCoreMediaItemBase *>(file->mediaItem()) &&
           (file->mediaType() & zprogfilecorereplacer::ExcludedKinds) == 0 && file->isCoreShared(true);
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
