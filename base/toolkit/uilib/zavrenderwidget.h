#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

namespace ZUILIB {

// The native child window the engine's preview player draws into; Qt never paints over it.
class ZV_EXPORT ZAVRenderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZAVRenderWidget(QWidget *parent = nullptr);

    QPaintEngine *paintEngine() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ZUILIB
