#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

// The row widget of the sub-group list; its highlight marks the current row. GUI thread.
class ZV_EXPORT ZSubGroupItem : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void setHighlighted(bool on)
    {
        m_highlighted = on;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }

signals:
    void clicked();
    void dragEnter(QString name);

private:
    bool m_highlighted = false;
};
