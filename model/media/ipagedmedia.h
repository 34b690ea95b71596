#pragma once

#include "base/core/zglobal.h"

// What the show reads of a media item shown page by page (the office documents implement it, in
// kinds/bridge): the program's office file item finds it with dynamic_cast. Main thread.
class ZV_EXPORT IPagedMedia
{
public:
    virtual ~IPagedMedia() = default;

    // Pages of the document.
    virtual int pageCount() const = 0;
    // The page shown, from 0.
    virtual int currentPageIndex() const = 0;
    // The page offset of the program file items that follow the document.
    virtual int forward() const = 0;
};
