#pragma once

#include <QListWidget>

#include "base/core/zglobal.h"

// The media-group navigation list: rows reordered by drag and drop, announced by drop_Signal
// after the rows have moved. GUI thread only.
class ZV_EXPORT ZListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ZListWidget(QWidget *parent = nullptr);

    QPoint pressPosition() const { return pressPoint; }
    int pressRow() const { return pressedRow; }
    int dragEnterRow() const { return enteredRow; }

signals:
    void drop_Signal();

public slots:
    // The media groups of the rows' navigation items take the rows' order in their parent (the
    // parent of the first listed group).
    void on_drop_Signal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint pressPoint;
    int pressedRow = -1;
    int enteredRow = -1;
};
