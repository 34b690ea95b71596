#include "model/media/zpreplanmarks.h"

#include "model/media/st_preplanmediastru.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"

void ZPrePlanMarks::forget(IPrePlanMedia *preplan)
{
    for (Mark *mark : {&m_real, &m_preedit, &m_nextReal, &m_nextPreedit, &m_outputMainKv, &m_preeditMainKv}) {
        if (mark->media == preplan)
            *mark = Mark();
    }
}

void ZPrePlanMarks::setCurrentReal(IPrePlanMedia *preplan)
{
    ZMediaGroup *group = preplan ? preplan->asMediaItem()->parentGroup() : nullptr;
    if (group && group->groupType() == ZMediaManager::TemporaryGroupType)
        return;
    if (m_real.media) {
        if (st_PreplanMediaStru *record = m_real.media->preplanRecord())
            record->isusing = false;
    }
    if (preplan) {
        if (st_PreplanMediaStru *record = preplan->preplanRecord())
            record->isusing = true;
    }
    m_real = Mark(preplan);
    m_nextReal = Mark();
    m_outputMainKv = Mark();
}

void ZPrePlanMarks::setCurrentPreedit(IPrePlanMedia *preplan)
{
    m_preedit = Mark(preplan);
    m_nextPreedit = Mark();
    m_preeditMainKv = Mark();
}
