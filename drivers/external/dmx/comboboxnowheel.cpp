#include "drivers/external/dmx/comboboxnowheel.h"

void ComboBoxNoWheel::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
}
