#include "model/stage/zmodelstageinit.h"

void initModelStage()
{
    installStageDirectoryPart();
    installMediaOutputsPart();
}
