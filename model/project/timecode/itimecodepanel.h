#pragma once

#include "model/project/timecode/timecodepreplansorder.h"
#include "base/core/zglobal.h"

// What the time-code model and its commands ask of the panel that shows the sequences, one page
// each in the manager's order. The panel (surfaces/timecode) implements it and registers itself
// with ZTimeCodeManager::setTimecodeWidget while it lives. Main thread.
class ZV_EXPORT ITimeCodePanel
{
public:
    virtual ~ITimeCodePanel();

    // Appends a page for the sequence and shows it.
    virtual void addToolBoxItem(const TimeCodePreplansOrder__ &order) = 0;
    // Refreshes the page at the index from a changed sequence.
    virtual void setToolBoxItem(int index, const TimeCodePreplansOrder__ &order) = 0;
    // Removes the page at the index.
    virtual void removeOrderPage(int index) = 0;
    // The number of pages.
    virtual int orderPageCount() const = 0;
    // Marks the page of the sequence in use (-1: none); the panel passes the index on to the
    // manager.
    virtual void setOrderInUse(int index) = 0;
    // Opens the page at the index.
    virtual void setCurrentOrderPage(int index) = 0;
};
