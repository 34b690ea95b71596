#pragma once

#include "model/show/zprogramsinglefileitem.h"

// A placement of a capture card: when the input closes (signal or format change), the input is
// opened again, with a freshly detected format for DeckLink inputs left on their defaults.
class ZV_EXPORT ZProgramDeviceFileItem : public ZProgramSingleFileItem
{
    Q_OBJECT

public:
    using ZProgramSingleFileItem::ZProgramSingleFileItem;

    void setPlayState(int state) override;

private:
    void reopenClosedInput();
};
