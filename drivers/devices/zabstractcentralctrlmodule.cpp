#include "drivers/devices/zabstractcentralctrlmodule.h"

namespace CentralControl {

void ZAbstractCentralCtrlModule::setModuleName(const QString &)
{
    emit moduleNameChangedSignal(this);
}

} // namespace CentralControl
