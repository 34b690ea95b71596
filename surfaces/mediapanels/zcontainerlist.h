#pragma once

#include <QList>
#include <QListWidget>

#include "base/core/zglobal.h"

// The list of a program library page and of each folder row. It never starts a drag itself:
// presses and moves travel on to the parents, and each move records the selection, which the
// page's drag takes. Main thread only.
class ZV_EXPORT ZContainerList : public QListWidget
{
    Q_OBJECT

public:
    explicit ZContainerList(QWidget *parent = nullptr);
    ~ZContainerList() override;

    // The selection recorded at the last mouse move; the record is left empty.
    QList<QListWidgetItem *> takeRecordedSelection();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QList<QListWidgetItem *> m_recorded;
};
