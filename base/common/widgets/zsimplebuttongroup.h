#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QPropertyAnimation;
class QGraphicsOpacityEffect;

// A strip of buttons laid over its parent widget. It fades in while the pointer is over it and
// fades out when the pointer goes away.
class ZV_EXPORT ZSimpleButtonGroup : public QWidget
{
    Q_OBJECT

public:
    using RectAdjuster = std::function<void(QRect &)>;
    using LayoutBuilder = std::function<void(QWidget *, QList<QWidget *>)>;
    // Runs a function after a delay; QTimer::singleShot by default, replaced in tests.
    using Scheduler = std::function<void(int ms, std::function<void()>)>;

    static constexpr int FadeDurationMs = 500;
    static constexpr int FadeOutDelayMs = 5000;

    explicit ZSimpleButtonGroup(QWidget *parent);
    ~ZSimpleButtonGroup() override;

    void addButton(QWidget *button, QSize size);
    QList<QWidget *> buttons() const { return m_buttons; }

    void setAutoFade(bool autoFade);
    void setForcedHidden(bool hidden);
    void setHoverRectAdjuster(RectAdjuster adjuster);
    void setLayoutBuilder(LayoutBuilder builder);
    void setScheduler(Scheduler scheduler);

    bool isShownTarget() const { return m_shown; }
    QPropertyAnimation *animation() const { return m_animation; }

    // May change the group's geometry whenever the parent is resized.
    RectAdjuster geometryAdjuster;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void fadeOut();
    void slot_animation_finished();

private:
    void setShown(bool target);
    void animateOpacity(qreal from, qreal to);

    RectAdjuster m_hoverRectAdjuster;
    LayoutBuilder m_layoutBuilder;
    Scheduler m_scheduler;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    QList<QWidget *> m_buttons;
    bool m_shown = true;
    bool m_layoutPending = true;
    bool m_pointerInside = false;
    bool m_forcedHidden = false;
    bool m_autoFade = true;
};
