#pragma once

#include <QImage>
#include <QList>
#include <functional>

#include "base/core/zexcelpagecache.h"
#include "base/core/zexcelpagesetting.h"
#include "base/core/zglobal.h"

// The pages of a sheet: in page mode the number of pages and producer(i) the page i (0-based);
// in scroll mode the scroll length (sheet height + end gap) and producer(position) the window
// that starts position pixels down the endless strip sheet, gap, sheet, ... Valid arguments are
// 0 to count - 1. The producer owns copies of what it needs and may run on any thread, one call
// at a time; a scroll frame is drawn into the last one's pixels when no one holds them any more.
struct ZV_EXPORT st_ExcelPageSetStru
{
    int count = 0;
    std::function<QImage(double)> producer;
};

// The page settings under the name the editor and the page maker share.
using st_ExcelPageStru = ExcelPageSetting;

// Bounds of the page settings, for the editor's boxes and every caller of the page maker.
constexpr int ExcelPageContentMin = 64;
constexpr int ExcelPageContentMax = 4096;
constexpr int ExcelPageMarginMin = 0;
constexpr int ExcelPageMarginMax = 1000;

// The settings with the content size in 64..4096, the margins in 0..1000, the scroll step in
// 1..1000 and the end gap in 0..1000 (an unset size becomes the smallest content).
ZV_EXPORT ExcelPageSetting clampedPageSetting(const ExcelPageSetting &settings);

// Page breaks of row edges for a content height h: a row that no longer fits starts the next
// page, a row taller than a page is cut every h from the page start, the last edge closes the
// last page. Ascending; strict comparisons.
ZV_EXPORT QList<double> splitPageBreaks(const QList<double> &rows, double h);

// Cuts the sheet picture by its row edges into pages of settings.pageSize (which must be set),
// on canvases of the page size plus the margins filled with the background colour; a sheet
// narrower than the page is centred. invert: the sheet's colours (not the background's) are
// inverted. Pages of zero height are dropped; when none is left the whole picture is one page.
ZV_EXPORT st_ExcelPageSetStru makeExcelPages(const ExcelPageCache &sheet, const ExcelPageSetting &settings,
                                             bool invert);
