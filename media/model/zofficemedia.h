#pragma once

#include <QByteArray>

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
    // The kind's own state kept in the pack ("excelStream", Base64).
    QByteArray extraState() const { return m_extraState; }
    void setExtraState(const QByteArray &state) { m_extraState = state; }

    // The item of the pack's office record, by the record's type (0x40 PowerPoint with the
    // output size "rwidth" x "rheight", 0x2000 Word, 0x4000 PDF, 0x8000 Excel); null for
    // another type. The caller owns it.
    static ZMediaItemBase *createFromPack(ZDataPack pack);

private:
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_forward = 1;
    QByteArray m_extraState;
};
