#pragma once

#include <QWidget>

#include "zglobal.h"

class QVBoxLayout;

// The popup list of the programs on the current stage over the program editing canvas: one row per
// program, in the stage's order. GUI thread only.
class ZV_EXPORT ZProgListOnCanvasDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZProgListOnCanvasDlg(QWidget *parent = nullptr);

    // Rebuilds the rows from the current stage; no stage leaves the rows as they are.
    void refresh();
    int rowCount() const;

signals:
    void deleteDlg();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QVBoxLayout *rows;
};
