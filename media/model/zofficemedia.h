#pragma once

#include "izorvanefile.h"

#include "zcorefilemediaitembase.h"

// A PowerPoint, Word, PDF or Excel document shown page by page.
class ZV_EXPORT ZOfficeMedia : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    int pageCount() const { return m_pageCount; }
    void setPageCount(int count) { m_pageCount = qMax(0, count); }
    // From 0.
    int currentPageIndex() const { return m_currentPage; }
    void setCurrentPageIndex(int index) { m_currentPage = index; }
    // How many pages a following placement runs ahead.
    int forward() const { return m_forward; }
    void setForward(int pages) { m_forward = pages; }
    // Until the document bridge draws the pages the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_forward = 1;
};
