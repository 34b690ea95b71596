#pragma once

#include <QTreeWidget>

#include "base/core/zglobal.h"

// A tree that makes the row under any filtered mouse press current before the press goes on.
// GUI thread only.
class ZV_EXPORT ZPlayListEditTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
