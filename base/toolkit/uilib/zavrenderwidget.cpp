#include "base/toolkit/uilib/zavrenderwidget.h"

namespace ZUILIB {

ZAVRenderWidget::ZAVRenderWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QPaintEngine *ZAVRenderWidget::paintEngine() const
{
    return nullptr;
}

void ZAVRenderWidget::paintEvent(QPaintEvent *)
{
}

} // namespace ZUILIB
