#include "surfaces/effectpanels/zblureffectpanelbody.h"

ZBlurEffectPanelBody::ZBlurEffectPanelBody(QWidget *parent)
    : ZRowEffectPanelBody(18,
                          {
        {QString::fromUtf8("程度："), QStringLiteral("slider_sampleSpeed"), QStringLiteral("spin_sampleSpeed"), 0, 100, QStringLiteral("sampleSpeed"), 10.0f, Truncated}
                          },
                          "ZBlurEffectPanelBody", parent)
{
}
