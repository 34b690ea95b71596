#include "base/common/widgets/zsimplebuttongroup.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

ZSimpleButtonGroup::ZSimpleButtonGroup(QWidget *parent)
    : QWidget(parent)
{
    Q_ASSERT(parent);
    if (parent) {
        parent->installEventFilter(this);
        parent->setMouseTracking(true);
    }
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1.0);
    setGraphicsEffect(m_effect);
    m_animation = new QPropertyAnimation(m_effect, "opacity");
    m_animation->setDuration(FadeDurationMs);
    connect(m_animation, &QPropertyAnimation::finished, this, &ZSimpleButtonGroup::slot_animation_finished);
    m_layoutBuilder = [](QWidget *group, QList<QWidget *> buttons) {
        auto *layout = new QHBoxLayout(group);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (QWidget *button : buttons)
            layout->addWidget(button);
    };
    m_scheduler = [this](int ms, std::function<void()> run) {
        QTimer::singleShot(ms, this, std::move(run));
    };
}

ZSimpleButtonGroup::~ZSimpleButtonGroup()
{
    m_animation->stop();
    delete m_animation;
}

void ZSimpleButtonGroup::addButton(QWidget *button, QSize size)
{
    if (!button)
        return;
    button->setParent(this);
    button->setFixedSize(size);
    m_buttons.append(button);
}

void ZSimpleButtonGroup::setAutoFade(bool autoFade)
{
    m_autoFade = autoFade;
}

void ZSimpleButtonGroup::setForcedHidden(bool hidden)
{
    m_forcedHidden = hidden;
    if (hidden) {
        m_animation->stop();
        // The group is now hidden; the next hover after release must fade it in again.
        m_shown = false;
        hide();
    } else if (!m_autoFade) {
        m_effect->setOpacity(1.0);
        m_shown = true;
        show();
    }
}

void ZSimpleButtonGroup::setHoverRectAdjuster(RectAdjuster adjuster)
{
    m_hoverRectAdjuster = std::move(adjuster);
}

void ZSimpleButtonGroup::setLayoutBuilder(LayoutBuilder builder)
{
    m_layoutBuilder = std::move(builder);
}

void ZSimpleButtonGroup::setScheduler(Scheduler scheduler)
{
    m_scheduler = std::move(scheduler);
}

void ZSimpleButtonGroup::animateOpacity(qreal from, qreal to)
{
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

void ZSimpleButtonGroup::setShown(bool target)
{
    if (!m_autoFade || m_forcedHidden || m_shown == target)
        return;
    m_shown = target;
    if (target) {
        show();
        animateOpacity(0.0, 1.0);
    } else {
        animateOpacity(1.0, 0.0);
    }
}

bool ZSimpleButtonGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() == Qt::NoButton) {
                QRect hover = geometry();
                if (m_hoverRectAdjuster)
                    m_hoverRectAdjuster(hover);
                setShown(hover.contains(mouse->pos()));
            }
            break;
        }
        case QEvent::Enter:
            m_pointerInside = true;
            setShown(true);
            break;
        case QEvent::Leave:
            m_pointerInside = false;
            setShown(false);
            break;
        case QEvent::Resize: {
            QRect r = geometry();
            if (geometryAdjuster)
                geometryAdjuster(r);
            setGeometry(r);
            break;
        }
        case QEvent::Show: {
            if (m_layoutPending) {
                m_layoutPending = false;
                if (m_layoutBuilder)
                    m_layoutBuilder(this, m_buttons);
            }
            setShown(true);
            QPointer<ZSimpleButtonGroup> self(this);
            m_scheduler(FadeOutDelayMs, [self]() {
                if (self)
                    self->fadeOut();
            });
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZSimpleButtonGroup::fadeOut()
{
    if (m_pointerInside || !m_autoFade || m_forcedHidden || !m_shown)
        return;
    m_shown = false;
    animateOpacity(1.0, 0.0);
}

void ZSimpleButtonGroup::slot_animation_finished()
{
    if (!m_shown)
        hide();
}

void ZSimpleButtonGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(painter.viewport().adjusted(0, 0, 0, 30)), 5, 5);
    painter.fillPath(path, QColor(29, 29, 29, 255));
}
