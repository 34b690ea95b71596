#include "model/show/zmodelshowinit.h"

void initModelShow()
{
    registerSingleFileItem();
    registerVirtualFileItem();
}
