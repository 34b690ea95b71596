#pragma once

#include <QSharedPointer>
#include <QVector>

#include "kinds/items/arttext/zanimation.h"

namespace ColorfulWord {

// Several animations over parts of one window: each draw goes to the parts whose levels hold the
// operation's level and whose part of the window holds the progress, with the part's own progress.
class ZV_EXPORT ZCombinedAnimation : public ZAnimation
{
    Q_OBJECT

public:
    struct Part
    {
        double start;
        double end;
        QSharedPointer<ZAnimation> animation;
    };

    explicit ZCombinedAnimation(int direction = DirectionIn) : ZAnimation(direction) {}

    // Appends a part over [start, end].
    void add(QSharedPointer<ZAnimation> animation, double start = 0, double end = 1);
    const QVector<Part> &parts() const { return m_parts; }

    int level() const override;
    void prepare(const QImage &frame) override;
    void drawWord(QPainter *painter, int index, int count, double progress, ZWordOption &option) override;
    void drawLine(QPainter *painter, double progress, QRectF &rect) override;
    void drawFill(QImage &picture, double progress) override;
    void drawCompose(QPainter *painter, double progress, QRectF &rect) override;

private:
    // Calls run with each part that takes the level at the progress and the part's progress.
    template <class Run>
    void forParts(int levelBit, double progress, Run run);

    QVector<Part> m_parts;
};

} // namespace ColorfulWord
