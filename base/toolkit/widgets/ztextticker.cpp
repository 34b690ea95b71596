#include "base/toolkit/widgets/ztextticker.h"

#include <QPainter>
#include <QTimer>

#include "base/core/zutility.h"

ZTextTicker::ZTextTicker(QWidget *parent)
    : QLabel(parent)
    , scrollTimer(new QTimer(this))
{
    connect(scrollTimer, &QTimer::timeout, this, &ZTextTicker::advance);
}

void ZTextTicker::advance()
{
    update();
    ++scrollOffset;
    if (scrollOffset > fullText.size())
        scrollOffset = 0;
}

void ZTextTicker::measure()
{
    textWidth = fontMetrics().horizontalAdvance(fullText);
    elidedText = elideText(fullText, font(), width());
}

void ZTextTicker::setElidedText(const QString &text)
{
    fullText = text;
    measure();
    update();
}

void ZTextTicker::setScrolling(bool on)
{
    if (on) {
        scrollTimer->start(500);
        return;
    }
    scrollTimer->stop();
    scrollOffset = 0;
    update();
}

bool ZTextTicker::isScrolling() const
{
    return scrollTimer->isActive();
}

void ZTextTicker::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    measure();
}

void ZTextTicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    if (!scrollTimer->isActive()) {
        p.drawText(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, elidedText);
        return;
    }
    const QString shown = fullText.mid(scrollOffset);
    p.drawText(QRect(5, 0, width() - 10, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    // Repeats behind a gap while there is room; an empty text repeats nothing
    if (textWidth <= 0)
        return;
    for (int x = fontMetrics().horizontalAdvance(shown) + 25; x < width(); x += textWidth + 20)
        p.drawText(QRect(x, 0, width() - x - 5, height()), Qt::AlignVCenter, fullText);
}
