#pragma once

#include "model/show/zprogramsinglefileitem.h"

// A placement of virtual media: always counts as loaded.
class ZV_EXPORT ZProgramVirtualFileItem : public ZProgramSingleFileItem
{
    Q_OBJECT

public:
    using ZProgramSingleFileItem::ZProgramSingleFileItem;
    bool isLoaded() const override { return true; }
};
