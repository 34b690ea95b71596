// The cut and fade effectors of a switch, through process with given times.

#include <gtest/gtest.h>

#include <cmath>

#include "model/rects/zcuteffector.h"
#include "model/rects/zfadeinouteffector.h"

namespace switcheffectorstest {

RenderNotifyParams values(float alpha, qint32 volume)
{
    RenderNotifyParams params;
    params.alpha = alpha;
    params.volume = volume;
    return params;
}

// A record that shows what was not written.
RenderNotifyParams untouched()
{
    return values(-7.0f, -7);
}

} // namespace switcheffectorstest

using namespace switcheffectorstest;

TEST(SwitchEffectors, AThousandMillisecondFadeInAtItsKeyTimes)
{
    ZFadeInOutEffector fade(nullptr);
    EXPECT_EQ(fade.type(), RenderSwitchFadeInOut);
    fade.addKeyPoint(1060, values(1.0f, 100));
    fade.addKeyPoint(0, values(0.0f, 0));
    EXPECT_EQ(fade.keyPoints().at(0).time, 0) << "kept in time order";
    struct Case
    {
        qint64 time;
        float alpha;
        qint32 volume;
    };
    for (const Case &c : {Case{0, 0.0f, 0}, Case{265, 0.25f, 50}, Case{530, 0.5f, 100}, Case{1060, 1.0f, 100},
                          Case{5000, 1.0f, 100}}) {
        RenderNotifyParams params = untouched();
        EXPECT_TRUE(fade.process(c.time, params));
        EXPECT_FLOAT_EQ(params.alpha, c.alpha) << c.time;
        EXPECT_EQ(params.volume, c.volume) << c.time;
        EXPECT_FLOAT_EQ(fade.heldAlpha(), c.alpha);
        EXPECT_EQ(fade.heldVolume(), c.volume);
    }
}

TEST(SwitchEffectors, AFadeOutWithAlphaOffLeavesTheAlphaAndHalvesTheVolumeTime)
{
    ZFadeInOutEffector fade(nullptr);
    fade.setAlphaEnabled(false);
    fade.addKeyPoint(0, values(1.0f, 100));
    fade.addKeyPoint(1000, values(0.0f, 0));
    RenderNotifyParams params = untouched();
    fade.process(250, params);
    EXPECT_FLOAT_EQ(params.alpha, -7.0f) << "the engine keeps its own alpha";
    EXPECT_EQ(params.volume, 50);
    fade.process(500, params);
    EXPECT_EQ(params.volume, 0) << "silent from the half on";
    fade.process(900, params);
    EXPECT_EQ(params.volume, 0);
    EXPECT_FLOAT_EQ(fade.heldAlpha(), 1.0f);
}

TEST(SwitchEffectors, BeforeTheSwitchTheHeldValuesAreReported)
{
    ZFadeInOutEffector fade(nullptr);
    fade.setHeldAlpha(0.4f);
    fade.setHeldVolume(30);
    RenderNotifyParams params = untouched();
    EXPECT_TRUE(fade.process(-1, params));
    EXPECT_FLOAT_EQ(params.alpha, 0.4f);
    EXPECT_EQ(params.volume, 30);
    // Without two key points nothing is reported from the switch time on
    params = untouched();
    EXPECT_FALSE(fade.process(0, params));
    fade.addKeyPoint(0, values(0, 0));
    EXPECT_FALSE(fade.process(10, params));
    EXPECT_FLOAT_EQ(params.alpha, -7.0f);
}

TEST(SwitchEffectors, EqualKeyTimesEndTheFadeAtOnce)
{
    ZFadeInOutEffector fade(nullptr);
    fade.addKeyPoint(0, values(0.0f, 0));
    fade.addKeyPoint(0, values(1.0f, 100));
    RenderNotifyParams params = untouched();
    EXPECT_TRUE(fade.process(0, params));
    EXPECT_FALSE(std::isnan(params.alpha));
    EXPECT_FLOAT_EQ(params.alpha, 1.0f);
    EXPECT_EQ(params.volume, 100);
}

TEST(SwitchEffectors, FinishClearsKeyPointsAndSwitchesBothOnAgain)
{
    ZFadeInOutEffector fade(nullptr);
    fade.setAlphaEnabled(false);
    fade.setVolumeEnabled(false);
    fade.addKeyPoint(0, values(0, 0));
    fade.addKeyPoint(100, values(1, 100));
    fade.finish();
    EXPECT_TRUE(fade.keyPoints().isEmpty());
    EXPECT_TRUE(fade.isAlphaEnabled());
    EXPECT_TRUE(fade.isVolumeEnabled());
    RenderNotifyParams params = untouched();
    EXPECT_FALSE(fade.process(50, params));
}

TEST(SwitchEffectors, TheCutWritesNothing)
{
    ZCutEffector cut(nullptr);
    EXPECT_EQ(cut.type(), RenderSwitchCut);
    cut.addKeyPoint(0, values(0, 0));
    cut.addKeyPoint(10, values(1, 100));
    RenderNotifyParams params = untouched();
    EXPECT_FALSE(cut.process(-1, params));
    EXPECT_FALSE(cut.process(5, params));
    EXPECT_FLOAT_EQ(params.alpha, -7.0f);
    EXPECT_EQ(params.volume, -7);
}
