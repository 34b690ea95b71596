#pragma once

#include <QObject>
#include <QSize>
#include <functional>

#include "base/core/zglobal.h"

class QWidget;

// Reports every resize of a widget's parent to a callback.
class ZV_EXPORT ZAdaptiveFilter : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(QWidget *, QSize)>;

    explicit ZAdaptiveFilter(QWidget *widget);
    void setCallback(Callback callback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    Callback m_callback;
};
