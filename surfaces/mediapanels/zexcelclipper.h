#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "base/core/zexcelpagecache.h"
#include "base/core/zexcelpagesetting.h"

class QLabel;
class QSpinBox;
class QTimer;
class QWidget;
class ZExcelMediaItem;
class ZImageViewer;
namespace ZUILIB {
class ZToolButton;
}

// The editor of an Excel item's page settings: page size, margins, background, inversion, page
// or scroll mode with the scroll step and end gap, automatic turning with its interval, and a
// preview of the page chosen (or, in scroll mode, the scroll running). It changes nothing in the
// item; the getters give what was set. GUI thread.
class ZV_EXPORT ZExcelClipper : public QWidget
{
    Q_OBJECT

public:
    ZExcelClipper(const ExcelPageCache &sheet, const ExcelPageSetting &settings, ZExcelMediaItem *item,
                  QWidget *parent = nullptr);

    ExcelPageSetting pageSettings() const;
    bool isInverted() const;
    // The interval box in seconds, as milliseconds.
    int interval() const;
    bool isAutoPlay() const;
    // The number of pages of the preview, and the picture it shows.
    int previewPageCount() const;
    QImage previewImage() const { return m_shown; }

public slots:
    void slot_turn_toggled(bool checked);
    void slot_currPage_valueChanged(int value);
    void resplitImage();
    void on_pickWidth_clicked();

private:
    QSpinBox *spinBox(const char *name, int minimum, int maximum);
    void show(const QImage &picture);
    void scrollTick();

    ExcelPageCache m_sheet;
    ZExcelMediaItem *m_item = nullptr;
    int m_count = 0;
    std::function<QImage(double)> m_producer;
    QTimer *m_scrollTimer = nullptr;
    int m_scrollPosition = 0;
    QImage m_shown;

    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QSpinBox *m_top = nullptr;
    QSpinBox *m_bottom = nullptr;
    QSpinBox *m_left = nullptr;
    QSpinBox *m_right = nullptr;
    QSpinBox *m_speed = nullptr;
    QSpinBox *m_endLength = nullptr;
    QSpinBox *m_space = nullptr;
    QSpinBox *m_currPage = nullptr;
    QLabel *m_totalPage = nullptr;
    ZUILIB::ZToolButton *m_invert = nullptr;
    ZUILIB::ZToolButton *m_turn = nullptr;
    ZUILIB::ZToolButton *m_scroll = nullptr;
    ZUILIB::ZToolButton *m_checkPlay = nullptr;
    ZUILIB::ZToolButton *m_backColor = nullptr;
    ZUILIB::ZToolButton *m_pickWidth = nullptr;
    QWidget *m_turnPage = nullptr;
    QWidget *m_scrollPage = nullptr;
    ZImageViewer *m_preview = nullptr;
};
