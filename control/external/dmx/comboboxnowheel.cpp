#include "comboboxnowheel.h"

void ComboBoxNoWheel::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
}
