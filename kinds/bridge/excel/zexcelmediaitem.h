#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>

#include "base/core/zexcelpagecache.h"
#include "kinds/bridge/excel/zexcelpagemaker.h"
#include "base/core/zexcelpagesetting.h"
#include "kinds/bridge/zofficemedia.h"

class QWidget;

// The first worksheet of an Excel workbook (0x8000, "zmedia/excel"). The document player writes
// the sheet record (picture, column and row edges) into the file "office_cache" of the
// document's cache; the item cuts the picture into pages at row edges or scrolls through it,
// as its page settings say. A record from an earlier conversion is used at once. Main thread,
// except the frames; the page data is guarded by the item's own lock.
class ZV_EXPORT ZExcelMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZExcelMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr);

    // Reads the record, or asks the document player for it (mode 1); false when it failed at
    // once. The first load keeps the page size of the stored settings, later ones take it from
    // the sheet again.
    bool load() override;
    // Pages in page mode; in scroll mode the pages of the page height the scroll passes. Any
    // thread.
    int pageCount() const override;
    // Scroll mode: positions of whole page heights, wrapping at both ends; page mode as the base.
    void setPage(int page) override;
    void nextPage() override;
    void previousPage() override;
    // Engine thread: the page (once, or again when forced), a cross-fade, or in scroll mode the
    // window at the position, which moves on by the scroll step at every request.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    // The page canvas keeps its alpha.
    bool hasAlpha() const override { return true; }
    // A pack that differs from the item's own: its settings and page settings through
    // ExcelSetting (flags 0), its name announced.
    void updateFromPack(const ZDataPack &pack) override;

    // The page settings (the redo of ExcelSetting): the record's size becomes the page plus the
    // margins, the sheet is cut again and shown from the start.
    void applyLayout(const ExcelPageSetting &setting);
    ExcelPageSetting pageSetting() const;
    // The sheet as read from the record.
    ExcelPageCache sheet() const;
    // The scroll position in pixels (scroll mode).
    int scrollPosition() const;
    // The size of the rectangle that the first program file item showing the item takes on its
    // canvas; (-1, -1) when none shows it.
    QSize displaySize() const;
    // The page settings editor "Excel设置" over parent; only while ready (state 3).
    void showSettingsDialog(QWidget *parent);

private:
    void readRecord(const QString &path);
    void sheetLoaded();
    void resplit();
    int scrollPageHeight() const;
    // The page size a sheet gets while none is set (the lock held).
    QSize sheetPageSize() const;
    // Placed files take the record's size anew, from their first corner.
    void fitHoldersToSize();

    mutable QMutex m_lock;
    // Under m_lock.
    ExcelPageCache m_sheet;
    ExcelPageSetting m_layout;
    int m_pageCount = 0;
    int m_total = 0;
    std::function<QImage(double)> m_renderer;
    int m_position = 0;
    int m_lastRendered = -1;
    QImage m_previous;
    QImage m_current;
    QImage m_blend;
    bool m_firstLoad = true;
};
