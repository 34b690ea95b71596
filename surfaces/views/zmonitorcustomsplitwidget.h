#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QSpinBox;

// Body of the "自定义分屏" dialog: rows and columns of screens (1 to 99 each). GUI thread only.
class ZV_EXPORT ZMonitorCustomSplitWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZMonitorCustomSplitWidget(QWidget *parent = nullptr);

    int rows() const;
    int columns() const;
    QSpinBox *rowBox() const { return m_rows; }
    QSpinBox *columnBox() const { return m_columns; }

private:
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
};
