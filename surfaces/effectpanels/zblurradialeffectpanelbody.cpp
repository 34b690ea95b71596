#include "surfaces/effectpanels/zblurradialeffectpanelbody.h"

ZBlurRadialEffectPanelBody::ZBlurRadialEffectPanelBody(QWidget *parent)
    : ZRowEffectPanelBody(17,
                          {
        {QString::fromUtf8("中心点X："), QStringLiteral("slider_centerx"), QStringLiteral("spin_centerx"), 0, 100, QStringLiteral("centerx"), 100.0f, Nearest},
        {QString::fromUtf8("中心点Y："), QStringLiteral("slider_centery"), QStringLiteral("spin_centery"), 0, 100, QStringLiteral("centery"), 100.0f, Nearest},
        {QString::fromUtf8("程度："), QStringLiteral("slider_sampleSpeed"), QStringLiteral("spin_sampleSpeed"), 0, 100, QStringLiteral("sampleSpeed"), 100.0f, Nearest}
                          },
                          "ZBlurRadialEffectPanelBody", parent)
{
}
