#pragma once

#include <QList>

#include "showfixture.h"
#include "platform/zetafunc/zetafuncsim.h"

class ZStageItem;

namespace showtest {

// The show model with the two Zeta stages and the device stand-in, cleared of windows before
// each test; "RT_MousePressInZetaCanvas" starts false.
class ZetaStageTest : public ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Waits until the device stand-in has run every call made so far.
    void settleDevice() { ASSERT_TRUE(device->waitIdle(5000)); }

    ZetaFuncSim *device = nullptr;
    // The device's state when the test began.
    ZetaFuncSim::State base;
    QList<ZStageItem *> zetaStages;
};

} // namespace showtest
