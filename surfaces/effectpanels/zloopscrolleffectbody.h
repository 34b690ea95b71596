#pragma once

#include "surfaces/effectpanels/zeffectformbody.h"

// The endless scroll (kind 31): a direction list mapped onto "rollWay" (1 across, 2 down) and
// "clockwise", and the speed stored as the whole number "period". A direction choice stores
// both and announces once; a load gives every control back the blocked state it had. Main thread.
class ZV_EXPORT ZLoopScrollEffectBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    explicit ZLoopScrollEffectBody(QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    // The list index of an axis and a sense, and back.
    static int directionOf(int rollWay, bool clockwise);
    static void wayOf(int index, int &rollWay, bool &clockwise);

protected:
    void comboChosen(int index, int item) override;
};
