#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "izorvanefile.h"

#include "zcorefilemediaitembase.h"

class QTimer;
class QWidget;
class ZOfficeDispacher;
struct st_OfficeMediaStru;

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
    // Page navigation; a page outside 0..pageCount()-1 leaves the current page.
    virtual void gotoPage(int page);
    virtual void prevPage() { gotoPage(m_currentPage - 1); }
    virtual void nextPage() { gotoPage(m_currentPage + 1); }
    // Turns to the next page every intervalMs (at least 1) while on, back to the first after the
    // last; both kept in the record.
    void setAutoTurn(bool on, int intervalMs);
    bool isAutoTurn() const { return m_autoTurn; }
    int turnInterval() const { return m_turnInterval; }
    // The record's inverted flag.
    void setInverted(bool inverted);
    bool isInverted() const { return m_inverted; }
    // Plays or pauses a slide show; nothing for the other kinds.
    virtual void setPlaying(bool playing) { Q_UNUSED(playing) }
    // How many pages a following placement runs ahead.
    int forward() const { return m_forward; }
    void setForward(int pages) { m_forward = pages; }
    // Opens the document again: initialisation state 2, then the library's initialisation job;
    // nothing while it is still opening. Main thread.
    void reload();
    // The document's own settings over the parent, only while it is open (state 3): PowerPoint runs
    // one PptSetting, Word and PDF one WordSetting after Ok; Excel has no editor yet. Main thread.
    void openSettings(QWidget *parent);
    // Pool thread. With the office server running, Word, Excel and PowerPoint documents are
    // converted by the document player first: loading (2) until it reports, then ready (3), or
    // failed (4) with its reason in the record. Without a server, and for PDF, ready at once.
    bool initMedia() override;
    // The conversion's Open mode of the item's kind: 0 Word, 1 Excel, 2 PowerPoint; -1 none.
    int conversionMode() const;
    // The document player's handle while a conversion was asked for; main thread.
    QSharedPointer<ZOfficeDispacher> officeDispacher() const { return m_dispatcher; }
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

protected:
    // The item's office record; null when the record is of another class.
    st_OfficeMediaStru *officeRecord() const;

private:
    void turnOnePage();
    // Main thread: asks the office server for the document's conversion into its cache.
    void requestConversion();
    void onConverted(int result, const QString &reason);

    QTimer *m_pageTimer = nullptr;
    bool m_autoTurn = false;
    int m_turnInterval = 10000;
    bool m_inverted = false;
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_forward = 1;
    QByteArray m_extraState;
    QSharedPointer<ZOfficeDispacher> m_dispatcher;
};
