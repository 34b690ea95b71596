#include "kinds/items/arttext/zswitchanimations.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QObject>

#include "kinds/items/arttext/zcombinedanimation.h"
#include "kinds/items/arttext/zcomposeanimations.h"
#include "kinds/items/arttext/zlineanimations.h"
#include "kinds/items/arttext/zshapefillanimation.h"
#include "base/core/zstartuphooks.h"
#include "kinds/items/arttext/zwordanimations.h"

namespace ColorfulWord {

namespace zswitchanimations {

using AnimationPtr = QSharedPointer<ZAnimation>;
using SwitchPtr = QSharedPointer<ZSwitchAnimation>;

SwitchPtr makeSwitch(AnimationPtr in, double inStart, AnimationPtr out, double outEnd)
{
    auto animation = SwitchPtr::create();
    animation->setIn(std::move(in), inStart);
    animation->setOut(std::move(out), outEnd);
    return animation;
}

AnimationPtr combined(int direction, std::initializer_list<AnimationPtr> parts)
{
    auto all = QSharedPointer<ZCombinedAnimation>::create(direction);
    for (const AnimationPtr &part : parts)
        all->add(part, 0, 1);
    return all;
}

AnimationPtr moveWord(int direction, int moveDirection, QEasingCurve::Type easing = QEasingCurve::Linear,
                      double stagger = 0.8)
{
    auto move = QSharedPointer<ZMoveWordAnimation>::create(direction);
    move->setDirection(moveDirection);
    move->setEasingType(easing);
    move->setStagger(stagger);
    return move;
}

AnimationPtr moveLine(int direction, int moveDirection, int distance = -1,
                      QEasingCurve::Type easing = QEasingCurve::Linear)
{
    auto move = QSharedPointer<ZMoveLineAnimation>::create(direction);
    move->setDirection(moveDirection);
    move->setDistance(distance);
    move->setEasingType(easing);
    return move;
}

AnimationPtr fadeWord(int direction, double stagger = 0.8)
{
    auto fade = QSharedPointer<ZFadeWordAnimation>::create(direction);
    fade->setStagger(stagger);
    return fade;
}

AnimationPtr scroll(int direction, int scrollDirection, int distance = -1,
                    QEasingCurve::Type easing = QEasingCurve::Linear)
{
    auto move = QSharedPointer<ZScrollAnimation>::create(direction);
    move->setDirection(scrollDirection);
    move->setDistance(distance);
    move->setEasingType(easing);
    return move;
}

AnimationPtr shape(int direction, int number, int expand)
{
    auto fill = QSharedPointer<ZShapeFillAnimation>::create(direction);
    fill->setShape(number);
    fill->setExpand(expand);
    return fill;
}

AnimationPtr zoom(int direction, bool horizontal, QEasingCurve::Type easing = QEasingCurve::Linear)
{
    auto squeeze = QSharedPointer<ZZoomAnimation>::create(direction, horizontal);
    squeeze->setEasingType(easing);
    return squeeze;
}

AnimationPtr scaleLine(int direction, QEasingCurve::Type easing)
{
    auto scale = QSharedPointer<ZScaleLineAnimation>::create(direction);
    scale->setEasingType(easing);
    return scale;
}

constexpr int In = DirectionIn;
constexpr int Out = DirectionOut;

SwitchPtr straightCut()
{
    return makeSwitch(QSharedPointer<ZStraightCutAnimation>::create(In), 0.5,
                      QSharedPointer<ZStraightCutAnimation>::create(Out), 0.5);
}

SwitchPtr downIn()
{
    return makeSwitch(combined(In, {moveWord(In, 2, QEasingCurve::OutElastic),
                                    moveLine(In, 3, 100, QEasingCurve::OutExpo),
                                    QSharedPointer<ZFadeLineAnimation>::create(In)}),
                      0.5,
                      combined(Out, {moveWord(Out, 3), fadeWord(Out), moveLine(Out, 3),
                                     QSharedPointer<ZFadeLineAnimation>::create(Out)}),
                      0.5);
}

// "左入右出" (true) and "右入左出" (false): the word moves of the first run from the last character.
SwitchPtr sideways(bool fromLeft)
{
    const double stagger = fromLeft ? -0.8 : 0.8;
    return makeSwitch(combined(In, {moveWord(In, fromLeft ? 0 : 1, QEasingCurve::OutExpo, stagger),
                                    moveLine(In, fromLeft ? 1 : 0, -1, QEasingCurve::OutExpo)}),
                      0.5,
                      combined(Out, {moveWord(Out, fromLeft ? 1 : 0, QEasingCurve::InExpo, stagger),
                                     moveLine(Out, fromLeft ? 0 : 1, -1, QEasingCurve::InExpo)}),
                      0.5);
}

SwitchPtr fadeWords()
{
    return makeSwitch(combined(In, {fadeWord(In, 0.5), QSharedPointer<ZFadeLineAnimation>::create(In)}), 0.5,
                      combined(Out, {fadeWord(Out, 0.5), QSharedPointer<ZFadeLineAnimation>::create(Out)}), 0.5);
}

SwitchPtr fade()
{
    return makeSwitch(QSharedPointer<ZFadeAnimation>::create(In), 0, QSharedPointer<ZFadeAnimation>::create(Out), 1);
}

// A shape row: both sides the same shape and expand value, over the windows given.
SwitchPtr shaped(int number, int expand, double inStart, double outEnd)
{
    return makeSwitch(shape(In, number, expand), inStart, shape(Out, number, expand), outEnd);
}

SwitchPtr randomSquares()
{
    return makeSwitch(shape(In, 9, 1), 0.5, combined(Out, {scroll(Out, 3), QSharedPointer<ZFadeAnimation>::create(Out)}),
                      0.5);
}

SwitchPtr scrollUp()
{
    return makeSwitch(scroll(In, 2), 0, scroll(Out, 2), 1);
}

SwitchPtr floating()
{
    return makeSwitch(combined(In, {scroll(In, 3, 100), QSharedPointer<ZFadeAnimation>::create(In)}), 0.5,
                      combined(Out, {scroll(Out, 3, 100), QSharedPointer<ZFadeAnimation>::create(Out)}), 0.5);
}

SwitchPtr bounce()
{
    return makeSwitch(combined(In, {scroll(In, 3, -1, QEasingCurve::OutBounce), scroll(In, 1, 100)}), 0.5,
                      combined(Out, {scroll(Out, 3, 100), QSharedPointer<ZFadeAnimation>::create(Out)}), 0.5);
}

SwitchPtr flip(bool horizontal)
{
    return makeSwitch(zoom(In, horizontal, QEasingCurve::OutSine), 0.5, zoom(Out, horizontal, QEasingCurve::InSine),
                      0.5);
}

SwitchPtr scaled()
{
    return makeSwitch(combined(In, {zoom(In, true), zoom(In, false), QSharedPointer<ZFadeAnimation>::create(In)}), 0.5,
                      combined(Out, {zoom(Out, true), zoom(Out, false), QSharedPointer<ZFadeAnimation>::create(Out)}),
                      0.5);
}

SwitchPtr spinIn()
{
    auto rotateIn = QSharedPointer<ZRotateWordAnimation>::create(In);
    rotateIn->setAngle(720);
    rotateIn->setEasingType(QEasingCurve::OutElastic);
    auto rotateOut = QSharedPointer<ZRotateWordAnimation>::create(Out);
    rotateOut->setAngle(720);
    auto scaleOut = QSharedPointer<ZScaleWordAnimation>::create(Out);
    scaleOut->setScale(0.2);
    scaleOut->setStagger(1);
    return makeSwitch(combined(In, {moveWord(In, 2, QEasingCurve::OutBounce), rotateIn,
                                    scaleLine(In, QEasingCurve::OutQuart)}),
                      0.5,
                      combined(Out, {rotateOut, scaleOut, fadeWord(Out), scaleLine(Out, QEasingCurve::OutQuart)}),
                      0.5);
}

struct Row
{
    const char *name;
    std::function<SwitchPtr()> factory;
};

QList<Row> rows()
{
    // Pairs share a factory with a bound value: the first name binds 1 (expand, direction), the
    // second 0
    auto shapeRow = [](int number, int expand, double inStart, double outEnd) {
        return [=] { return shaped(number, expand, inStart, outEnd); };
    };
    return {
        {"直切", straightCut},
        {"上入下出", downIn},
        {"左入右出", [] { return sideways(true); }},
        {"右入左出", [] { return sideways(false); }},
        {"淡入淡出-1", fadeWords},
        {"淡入淡出-2", fade},
        {"圆形扩散", shapeRow(0, 1, 0, 1)},
        {"圆形收敛", shapeRow(0, 0, 0, 1)},
        {"矩形扩散", shapeRow(1, 1, 0, 1)},
        {"矩形收敛", shapeRow(1, 0, 0, 1)},
        {"横向扩散", shapeRow(2, 1, 0, 1)},
        {"横向收敛", shapeRow(2, 0, 0, 1)},
        {"纵向扩散", shapeRow(3, 1, 0, 1)},
        {"纵向收敛", shapeRow(3, 0, 0, 1)},
        {"横向擦除-上", shapeRow(5, 1, 0, 1)},
        {"横向擦除-下", shapeRow(5, 0, 0, 1)},
        {"纵向擦除-左", shapeRow(6, 1, 0, 1)},
        {"纵向擦除-右", shapeRow(6, 0, 0, 1)},
        {"横向百叶窗-上", shapeRow(7, 1, 0.5, 0.5)},
        {"横向百叶窗-下", shapeRow(7, 0, 0.5, 0.5)},
        {"纵向百叶窗-左", shapeRow(8, 1, 0.5, 0.5)},
        {"纵向百叶窗-右", shapeRow(8, 0, 0.5, 0.5)},
        {"十字扩散", shapeRow(4, 1, 0, 1)},
        {"十字收敛", shapeRow(4, 0, 0, 1)},
        {"随机方格", randomSquares},
        {"向上滚动", scrollUp},
        {"浮入浮出", floating},
        {"轮子-正向360°", shapeRow(10, 1, 0.5, 0.5)},
        {"轮子-反向360°", shapeRow(10, 0, 0.5, 0.5)},
        {"轮子-正向180°", shapeRow(11, 1, 0, 1)},
        {"轮子-反向180°", shapeRow(11, 0, 0, 1)},
        {"轮子-正向90°", shapeRow(12, 1, 0, 1)},
        {"轮子-反向90°", shapeRow(12, 0, 0, 1)},
        {"弹跳", bounce},
        {"水平翻转", [] { return flip(true); }},
        {"垂直翻转", [] { return flip(false); }},
        {"缩放", scaled},
        {"旋转进入", spinIn},
    };
}

} // namespace zswitchanimations

QList<ZSwitchAnimationEntry> &switchAnimations()
{
    static QList<ZSwitchAnimationEntry> list;
    return list;
}

void registerSwitchAnimations()
{
    QList<ZSwitchAnimationEntry> &list = switchAnimations();
    if (!list.isEmpty())
        return;
    for (const zswitchanimations::Row &row : zswitchanimations::rows())
        list.append(ZSwitchAnimationEntry{QObject::tr(row.name), row.factory});
}

} // namespace ColorfulWord

void registerSwitchAnimationsHook()
{
    registerStartupHook(&ColorfulWord::registerSwitchAnimations);
}
