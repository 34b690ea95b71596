#include "base/toolkit/widgets/zplayprogressbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>

#include "base/core/zutility.h"

ZPlayProgressBar::ZPlayProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("uiPlayProgressBar"));
    resize(461, 29);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    auto makeLabel = [this](const char *name) {
        auto *label = new QLabel(QStringLiteral("00:00:00"), this);
        label->setObjectName(QLatin1String(name));
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        label->setMinimumWidth(70);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    ui.labelCurTime = makeLabel("label_curTime");
    ui.slider = new QSlider(Qt::Horizontal, this);
    ui.slider->setObjectName(QStringLiteral("slider"));
    ui.slider->setTracking(false);
    ui.slider->setRange(0, 10000);
    ui.slider->setEnabled(false);
    ui.slider->installEventFilter(this);
    ui.labelLeftTime = makeLabel("label_leftTime");
    layout->addWidget(ui.labelCurTime);
    layout->addWidget(ui.slider);
    layout->addWidget(ui.labelLeftTime);

    progressTimer = new QTimer(this);
    connect(ui.slider, &QSlider::sliderMoved, this, &ZPlayProgressBar::onSliderMoved);
    connect(progressTimer, &QTimer::timeout, this, &ZPlayProgressBar::onProgressTimerSlot);
    progressTimer->start(timerInterval);
}

ZPlayProgressBar::~ZPlayProgressBar()
{
    progressTimer->stop();
}

void ZPlayProgressBar::updateLabels()
{
    ui.labelCurTime->setText(formatDurationMs(position));
    ui.labelLeftTime->setText(formatDurationMs(duration - position));
}

QString ZPlayProgressBar::elapsedText() const
{
    return ui.labelCurTime->text();
}

QString ZPlayProgressBar::remainingText() const
{
    return ui.labelLeftTime->text();
}

bool ZPlayProgressBar::isPolling() const
{
    return progressTimer->isActive();
}

void ZPlayProgressBar::setPlayDuration(qint64 value)
{
    duration = value;
    if (value > 0) {
        ui.slider->setValue(int(position * 10000 / value));
        ui.slider->setEnabled(true);
    } else if (value == 0) {
        position = 0;
        ui.slider->setValue(0);
        ui.slider->setEnabled(false);
    }
    updateLabels();
}

void ZPlayProgressBar::setPositionGetter(PositionGetter function, void *context)
{
    getter = function;
    getterContext = context;
}

void ZPlayProgressBar::resetPosition()
{
    position = 0;
    ui.slider->setValue(0);
}

void ZPlayProgressBar::setTimeVisible(bool visible)
{
    ui.labelCurTime->setVisible(visible);
    ui.labelLeftTime->setVisible(visible);
}

void ZPlayProgressBar::stopTimer()
{
    progressTimer->stop();
}

void ZPlayProgressBar::onSliderPressed()
{
    pressedValue = ui.slider->value();
    progressTimer->stop();
}

void ZPlayProgressBar::onSliderRelease()
{
    progressTimer->start(timerInterval);
}

void ZPlayProgressBar::onSliderMoved(int value)
{
    pressedValue = value;
}

void ZPlayProgressBar::onProgressTimerSlot()
{
    if (duration <= 0 || !getter)
        return;
    position = getter(getterContext);
    updateLabels();
    const int value = int(position * 10000 / duration);
    if (unsigned(value) <= 10000u)
        ui.slider->setValue(value);
}

int ZPlayProgressBar::valueAt(int x) const
{
    const double width = ui.slider->width();
    if (width <= 0)
        return ui.slider->minimum();
    return int(ui.slider->minimum() + x / width * (ui.slider->maximum() - ui.slider->minimum()));
}

bool ZPlayProgressBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui.slider || duration < 1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            progressTimer->stop();
            mouse->accept();
            mousePressed = true;
        }
        return true;
    }
    case QEvent::MouseMove: {
        if (!mousePressed)
            return QWidget::eventFilter(watched, event);
        auto *mouse = static_cast<QMouseEvent *>(event);
        ui.slider->setValue(valueAt(mouse->pos().x()));
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            mousePressed = false;
            const int value = valueAt(mouse->pos().x());
            // A release beside the slider still seeks inside the media
            const qint64 chosen = qBound<qint64>(0, qint64(value) * duration / 10000, duration);
            emit seeked(chosen);
            ui.slider->setValue(value);
            mouse->accept();
            progressTimer->start();
        }
        return true;
    }
    case QEvent::Wheel:
        event->ignore();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
