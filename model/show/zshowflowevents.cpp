#include "model/show/zshowflowevents.h"

ZShowFlowEvents *ZShowFlowEvents::instance()
{
    // Made on first use and kept to the end of the process (the flows connect at start-up).
    static ZShowFlowEvents *const events = new ZShowFlowEvents;
    return events;
}
