#pragma once

#include <QFrame>

#include "base/core/zglobal.h"

// Base of every time-line row: a header part as wide as the name column ("TimeLineWidth" - 2)
// and a time part taking the rest, so that the time part starts at x = "TimeLineWidth". Paints
// nothing and takes no input itself. Main thread.
class ZV_EXPORT ZRenderWidget : public QFrame
{
    Q_OBJECT

public:
    explicit ZRenderWidget(QWidget *parent = nullptr);
    ~ZRenderWidget() override;

    // Fixes the header part's width; the time part takes what is left.
    void setHeaderWidth(int width);

    QWidget *headerWidget = nullptr;
    QWidget *timeWidget = nullptr;
};
