#include "base/common/widgets/ztooltip.h"

#include <QEvent>
#include <QPainter>

ZToolTip::ZToolTip(QWidget *parent)
    : QWidget(parent)
{
    if (parent) {
        parent->installEventFilter(this);
        resize(parent->size());
    }
    hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

ZToolTip::~ZToolTip() = default;

void ZToolTip::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

bool ZToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        const QSize size = parentWidget()->size();
        if (this->size() != size)
            resize(size);
    }
    return QWidget::eventFilter(watched, event);
}

void ZToolTip::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_painter(painter);
}
