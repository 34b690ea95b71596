#include "surfaces/externalpanels/comboboxnowheel.h"

void ComboBoxNoWheel::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
}
