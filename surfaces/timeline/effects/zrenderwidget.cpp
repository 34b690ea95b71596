#include "surfaces/timeline/effects/zrenderwidget.h"

#include <QHBoxLayout>

#include "platform/zconfig/zconfiger.h"

ZRenderWidget::ZRenderWidget(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    headerWidget = new QWidget(this);
    headerWidget->setFixedWidth(ZConfiger::instance()->getConfigInt(QStringLiteral("TimeLineWidth")) - 2);
    layout->addWidget(headerWidget, 0);
    timeWidget = new QWidget(this);
    layout->addWidget(timeWidget, 0);
    headerWidget->setAttribute(Qt::WA_TranslucentBackground);
    timeWidget->setAttribute(Qt::WA_TranslucentBackground);
}

ZRenderWidget::~ZRenderWidget() = default;

void ZRenderWidget::setHeaderWidth(int width)
{
    headerWidget->setFixedWidth(width);
}
