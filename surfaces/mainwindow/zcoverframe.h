#pragma once

#include <QColor>
#include <QFrame>

#include "base/core/zglobal.h"

class QLabel;
namespace ZUILIB {
class ZToolButton;
}

// A translucent frameless tool window laid over the main window: a 376-pixel picture in the
// middle holding one button, a tinted background and two side bars beside the picture.
class ZV_EXPORT ZCoverFrame : public QFrame
{
    Q_OBJECT

public:
    ZCoverFrame(QWidget *parent, const QString &picture, const QColor &background, const QColor &bars);

    ZUILIB::ZToolButton *button() const { return m_button; }
    // The rectangles of the two side bars for the current size.
    QRect leftBar() const;
    QRect rightBar() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QColor m_bars;
    QLabel *m_picture;
    ZUILIB::ZToolButton *m_button;
};

// Covers the main window while the edit area is locked; its button unlocks.
class ZV_EXPORT ZGlobalLockFrame : public ZCoverFrame
{
    Q_OBJECT

public:
    explicit ZGlobalLockFrame(QWidget *parent);
};

// Covers the main window while this host is a backup host; its button switches to master.
class ZV_EXPORT ZStandbyMask : public ZCoverFrame
{
    Q_OBJECT

public:
    explicit ZStandbyMask(QWidget *parent);
};
