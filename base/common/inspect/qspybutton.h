#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include "base/core/zglobal.h"

// The round floating button of the inspection overlay: a click toggles capture mode, a drag moves
// the button.
class ZV_EXPORT QSpyButton : public QWidget
{
    Q_OBJECT

public:
    enum StateBit { Hover = 1, Pressed = 2, Dragged = 4 };

    explicit QSpyButton(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int state() const { return m_state; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_text;
    int m_state = 0;
    QPoint m_pressPosition;
};
