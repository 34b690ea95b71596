#include "model/project/zmodelprojectinit.h"

void initModelProject()
{
    installProjectCommandGate();
    installPrePlanLibraryPart();
}
