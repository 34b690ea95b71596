#pragma once

#include <QList>
#include <QWidget>

#include "base/core/zglobal.h"

class QVBoxLayout;
class ZProgStatePanel;

// The popup list of the programs on the current stage over the program editing canvas: one
// ZProgStatePanel row per program, in the stage's order. GUI thread only.
class ZV_EXPORT ZProgListOnCanvasDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZProgListOnCanvasDlg(QWidget *parent = nullptr);

    // Rebuilds the rows from the current stage (the old ones are deleted later); no stage leaves
    // the rows as they are.
    void updateProgList();
    int rowCount() const { return m_rows.size(); }
    // Whether losing the focus closes the popup (on by default). Over the canvas it stays until
    // the list button or a program chosen closes it: the area takes the focus back after a click.
    void setClosesOnFocusOut(bool closes) { m_closesOnFocusOut = closes; }
    QList<ZProgStatePanel *> rows() const { return m_rows; }

signals:
    // A row's program was made current.
    void deleteDlg();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QList<ZProgStatePanel *> m_rows;
    bool m_closesOnFocusOut = true;
};
