#pragma once

#include "zcoresinglecoremediaitembase.h"

// A PowerPoint, Word, PDF or Excel document shown page by page.
class ZV_EXPORT ZOfficeMedia : public ZCoreSingleCoreMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase;

    int pageCount() const { return m_pageCount; }
    void setPageCount(int count) { m_pageCount = qMax(0, count); }
    // From 0.
    int currentPageIndex() const { return m_currentPage; }
    void setCurrentPageIndex(int index) { m_currentPage = index; }
    // How many pages a following placement runs ahead.
    int forward() const { return m_forward; }
    void setForward(int pages) { m_forward = pages; }

private:
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_forward = 1;
};
