#pragma once

#include <QListWidget>

#include "base/core/zglobal.h"

namespace ZUILIB {

// A list whose rows the user reorders by dragging; each move is reported as (from, to) rows.
// GUI thread only.
class ZV_EXPORT ZOrderListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ZOrderListWidget(QWidget *parent = nullptr);

signals:
    void itemPosChanged(int from, int to);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int fromRow = -1;
    int toRow = -1;
};

} // namespace ZUILIB
