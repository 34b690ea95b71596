#include "surfaces/effectpanels/zadjustrgbeffectpanelbody.h"

ZAdjustRGBEffectPanelBody::ZAdjustRGBEffectPanelBody(QWidget *parent)
    : ZRowEffectPanelBody(14,
                          {
        {QString::fromUtf8("红："), QStringLiteral("slider_r"), QStringLiteral("spin_r"), -100, 100, QStringLiteral("r"), 100.0f, Nearest},
        {QString::fromUtf8("绿："), QStringLiteral("slider_g"), QStringLiteral("spin_g"), -100, 100, QStringLiteral("g"), 100.0f, Nearest},
        {QString::fromUtf8("蓝："), QStringLiteral("slider_b"), QStringLiteral("spin_b"), -100, 100, QStringLiteral("b"), 100.0f, Nearest}
                          },
                          "ZAdjustRGBEffectPanelBody", parent)
{
}
