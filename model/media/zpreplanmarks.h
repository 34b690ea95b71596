#pragma once

#include "model/media/ipreplanmedia.h"

// The pre-plans on the stages that the media manager marks: the current and next pre-plan of the
// output and the pre-edit side, and the main KV last opened on each. A mark keeps the pre-plan and
// its class pointer, taken while it lives, so that reading a mark never calls into the pre-plan.
// Main thread.
class ZPrePlanMarks
{
public:
    // A real pre-plan of the temporary library is ignored; the current real pre-plan carries the
    // in-use mark.
    void setCurrentReal(IPrePlanMedia *preplan);
    void setCurrentPreedit(IPrePlanMedia *preplan);
    void setNextReal(IPrePlanMedia *preplan) { m_nextReal = Mark(preplan); }
    void setNextPreedit(IPrePlanMedia *preplan) { m_nextPreedit = Mark(preplan); }
    void setOutputMainKv(IPrePlanMedia *preplan) { m_outputMainKv = Mark(preplan); }
    void setPreeditMainKv(IPrePlanMedia *preplan) { m_preeditMainKv = Mark(preplan); }
    // Every mark of the pre-plan lets go.
    void forget(IPrePlanMedia *preplan);
    ZPrePlanMediaItem *currentReal() const { return m_real.item; }
    ZPrePlanMediaItem *currentPreedit() const { return m_preedit.item; }
    ZPrePlanMediaItem *nextReal() const { return m_nextReal.item; }
    ZPrePlanMediaItem *nextPreedit() const { return m_nextPreedit.item; }
    ZPrePlanMediaItem *outputMainKv() const { return m_outputMainKv.item; }
    ZPrePlanMediaItem *preeditMainKv() const { return m_preeditMainKv.item; }

private:
    struct Mark
    {
        Mark() = default;
        explicit Mark(IPrePlanMedia *preplan)
            : media(preplan)
            , item(preplan ? preplan->asPrePlanItem() : nullptr)
        {
        }
        IPrePlanMedia *media = nullptr;
        ZPrePlanMediaItem *item = nullptr;
    };
    Mark m_real;
    Mark m_preedit;
    Mark m_nextReal;
    Mark m_nextPreedit;
    Mark m_outputMainKv;
    Mark m_preeditMainKv;
};
