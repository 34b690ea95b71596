#pragma once

#include <QWidget>
#include <functional>

#include "base/common/widgets/createinstance.h"
#include "base/core/zglobal.h"

class QPainter;

// A transparent overlay that always covers its parent and paints through a callback. The one made
// last is the live instance.
class ZV_EXPORT ZToolTip : public QWidget, public CreateInstance<ZToolTip>
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &)>;

    explicit ZToolTip(QWidget *parent);
    ~ZToolTip() override;

    void setPainter(Painter painter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};
