#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

// A vertical level meter: the filled height shows the level in a fixed two-colour gradient.
class ZV_EXPORT ZGradientColorBar : public QWidget
{
    Q_OBJECT

public:
    explicit ZGradientColorBar(QWidget *parent = nullptr);

    void start();
    // A fraction of the height, clamped to 0..1; ignored until start().
    void setLevel(float fraction);

    int level() const { return m_level; }
    bool isRunning() const { return m_running; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_level = 0;
    bool m_running = false;
};
