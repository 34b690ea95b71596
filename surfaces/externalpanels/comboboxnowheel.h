#pragma once

#include <QComboBox>

#include "base/core/zglobal.h"

// A combo box that leaves the mouse wheel to its parent, so that the wheel over a table row
// scrolls the table instead of changing the choice. GUI thread only.
class ZV_EXPORT ComboBoxNoWheel : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    // The plain widget handling: ignored, so it goes to the parent.
    void wheelEvent(QWheelEvent *event) override;
};
