#include "base/common/widgets/zmaskwidget.h"

#include <QEvent>
#include <QPainter>

ZMaskWidget::ZMaskWidget(int dx1, int dy1, int dx2, int dy2, QWidget *parent)
    : QWidget(parent)
    , m_dx1(dx1)
    , m_dy1(dy1)
    , m_dx2(dx2)
    , m_dy2(dy2)
{
    if (parent)
        parent->installEventFilter(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    followParent();
}

void ZMaskWidget::setPainter(Painter painter)
{
    m_maskPainter = std::move(painter);
    update();
}

void ZMaskWidget::setOffsets(int dx1, int dy1, int dx2, int dy2)
{
    m_dx1 = dx1;
    m_dy1 = dy1;
    m_dx2 = dx2;
    m_dy2 = dy2;
    followParent();
}

void ZMaskWidget::followParent()
{
    if (QWidget *parent = parentWidget())
        setGeometry(QRect(0, 0, parent->width(), parent->height()).adjusted(m_dx1, m_dy1, m_dx2, m_dy2));
    update();
}

ZMaskWidget *ZMaskWidget::findOrCreate(QWidget *widget, const QString &name)
{
    if (!widget)
        return nullptr;
    auto *mask = widget->findChild<ZMaskWidget *>(name, Qt::FindChildrenRecursively);
    if (!mask) {
        mask = new ZMaskWidget(0, 0, 0, 0, widget);
        mask->setObjectName(name);
    }
    mask->raise();
    mask->hide();
    return mask;
}

bool ZMaskWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void ZMaskWidget::paintEvent(QPaintEvent *)
{
    if (!m_maskPainter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_maskPainter(painter);
}
