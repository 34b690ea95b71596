#include "model/show/zfileitemshared.h"

#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"

void ZFileItemShared::postChange(ZProgramFileItemBase *file, qint64 flags)
{
    zmsg::post<ZMsg::ProgramFileChanged>(file, flags, false);
}

bool ZFileItemShared::inOutputProgram(const ZProgramFileItemBase &file)
{
    ZProgramItem *owner = file.program();
    return owner && owner->isOutput();
}

bool ZFileItemShared::inPreeditProgram(const ZProgramFileItemBase &file)
{
    ZProgramItem *owner = file.program();
    return owner && owner->isPreedit();
}
