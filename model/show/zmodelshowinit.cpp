#include "model/show/zmodelshowinit.h"

void initModelShow()
{
    registerSingleFileItem();
    registerOfficeFileItems();
    registerLotteryFileItem();
    registerVirtualFileItem();
}
