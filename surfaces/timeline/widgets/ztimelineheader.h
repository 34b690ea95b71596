#pragma once

#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"

class ZTimeLine;

// The ruler above a program's layer rows: ticks and "hh:mm:ss:zzz" labels of the visible
// interval up to the program's end; a click or a drag with the left button moves the pointer
// there. Main thread.
class ZV_EXPORT ZTimeLineHeader : public QWidget
{
    Q_OBJECT

public:
    explicit ZTimeLineHeader(QWidget *parent = nullptr);

    // The scale drawn (not owned); its range becomes the ruler's width.
    void setTimeLine(ZTimeLine *timeLine);
    ZTimeLine *timeLine() const { return m_timeLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ZTimeLine> m_timeLine;
};
