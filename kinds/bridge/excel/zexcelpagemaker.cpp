#include "kinds/bridge/excel/zexcelpagemaker.h"

#include <QPainter>
#include <memory>

namespace zexcelpagemaker {
struct Strip
{
    double start = 0;
    double span = 0;
};

struct Sheet
{
    QImage image;
    ExcelPageSetting settings;
    QList<Strip> pages;
    int offset = 0;
    int copyWidth = 0;
    QSize canvas;
    QRect content; // the page inside the margins
    // The page drawn last; drawn over again when no one holds it any more.
    QImage buffer;
};

QImage blankCanvas(const Sheet &sheet)
{
    QImage page(sheet.canvas, QImage::Format_ARGB32_Premultiplied);
    page.fill(sheet.settings.colour);
    return page;
}

// The buffer filled with the background, fresh when someone still holds the last frame.
QImage &reusedCanvas(Sheet &sheet)
{
    if (sheet.buffer.size() != sheet.canvas || !sheet.buffer.isDetached())
        sheet.buffer = QImage(sheet.canvas, QImage::Format_ARGB32_Premultiplied);
    sheet.buffer.fill(sheet.settings.colour);
    return sheet.buffer;
}
} // namespace zexcelpagemaker

ExcelPageSetting clampedPageSetting(const ExcelPageSetting &settings)
{
    ExcelPageSetting bounded = settings;
    const auto margin = [](int value) { return qBound(ExcelPageMarginMin, value, ExcelPageMarginMax); };
    const auto content = [](int value) { return qBound(ExcelPageContentMin, value, ExcelPageContentMax); };
    bounded.m1 = margin(settings.m1);
    bounded.m2 = margin(settings.m2);
    bounded.m3 = margin(settings.m3);
    bounded.m4 = margin(settings.m4);
    bounded.pageSize = QSize(content(settings.pageSize.width()), content(settings.pageSize.height()));
    bounded.turnInterval = qBound(1, settings.turnInterval, 1000);
    bounded.scrollSpeed = qBound(0, settings.scrollSpeed, 1000);
    return bounded;
}

QList<double> splitPageBreaks(const QList<double> &rows, double h)
{
    QList<double> breaks;
    if (h <= 0)
        return breaks;
    double start = 0;
    double previous = 0;
    for (double edge : rows) {
        if (edge - previous > h) {
            while (edge - start > h) {
                start += h;
                breaks.append(start);
            }
        } else if (edge - start > h) {
            breaks.append(previous);
            start = previous;
        }
        previous = edge;
    }
    if (!rows.isEmpty() && (breaks.isEmpty() || breaks.last() != rows.last()))
        breaks.append(rows.last());
    return breaks;
}

st_ExcelPageSetStru makeExcelPages(const ExcelPageCache &sheet, const ExcelPageSetting &settings, bool invert)
{
    using namespace zexcelpagemaker;
    auto data = std::make_shared<Sheet>();
    data->image = sheet.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (invert)
        data->image.invertPixels(QImage::InvertRgb);
    // Every caller gets the editor's bounds: a content height of 0 would never end a page.
    data->settings = clampedPageSetting(settings);
    const ExcelPageSetting &bounded = data->settings;
    const int width = bounded.pageSize.width();
    const int height = bounded.pageSize.height();
    data->offset = bounded.m1;
    data->copyWidth = width;
    if (data->image.width() < width) {
        data->offset = bounded.m1 + (width - data->image.width()) / 2;
        data->copyWidth = data->image.width();
    }
    data->canvas = QSize(width + bounded.m1 + bounded.m3, height + bounded.m2 + bounded.m4);
    data->content = QRect(bounded.m1, bounded.m2, width, height);

    st_ExcelPageSetStru set;
    if (data->image.isNull())
        return set;
    if (bounded.turnPages) {
        double previous = 0;
        for (double edge : splitPageBreaks(sheet.rows, height)) {
            if (edge - previous <= 0)
                continue;
            data->pages.append({previous, edge - previous});
            previous = edge;
        }
        // Without a row edge that opens a page the whole picture is the one page.
        if (data->pages.isEmpty())
            data->pages.append({0, double(qMax(1, data->image.height() - 1))});
        set.count = data->pages.size();
        set.producer = [data](double index) {
            QImage page = blankCanvas(*data);
            const int i = int(index);
            if (i < 0 || i >= data->pages.size())
                return page;
            const Strip &strip = data->pages.at(i);
            QPainter painter(&page);
            painter.setClipRect(data->content);
            painter.drawImage(QPoint(data->offset, data->settings.m2), data->image,
                              QRect(0, int(strip.start), data->copyWidth, int(strip.span + 1)));
            return page;
        };
        return set;
    }
    // At least one position: the preview and the player take positions modulo the length.
    const double length = qMax(1.0, double(data->image.height()) + bounded.endGap());
    set.count = int(length);
    set.producer = [data, length, height](double position) {
        QImage &page = reusedCanvas(*data);
        const int top = data->settings.m2;
        const int from = int(position);
        QPainter painter(&page);
        painter.setClipRect(data->content);
        if (length > height + position || from == 0) {
            painter.drawImage(QPoint(data->offset, top), data->image, QRect(0, from, data->copyWidth, height));
            painter.end();
            return page;
        }
        // The window reaches past the end of the cycle: the sheet's end, the gap, its start.
        const int rest = data->image.height() - from;
        if (rest > 0)
            painter.drawImage(QPoint(data->offset, top), data->image, QRect(0, from, data->copyWidth, rest));
        const int again = int(length - position);
        if (height - again > 0)
            painter.drawImage(QPoint(data->offset, top + again), data->image,
                              QRect(0, 0, data->copyWidth, height - again));
        painter.end();
        return page;
    };
    return set;
}
