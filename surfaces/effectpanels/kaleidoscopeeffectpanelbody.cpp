#include "surfaces/effectpanels/kaleidoscopeeffectpanelbody.h"

KaleidoscopeEffectPanelBody::KaleidoscopeEffectPanelBody(QWidget *parent)
    : ZRowEffectPanelBody(13,
                          {
        {QString::fromUtf8("中心点X："), QStringLiteral("slider_CenterX"), QStringLiteral("spin_CenterX"), 0, 100, QStringLiteral("centerx"), 100.0f, Nearest},
        {QString::fromUtf8("中心点Y："), QStringLiteral("slider_CenterY"), QStringLiteral("spin_CenterY"), 0, 100, QStringLiteral("centery"), 100.0f, Nearest},
        {QString::fromUtf8("段角度："), QStringLiteral("slider_AngleIn"), QStringLiteral("spin_AngleIn"), 0, 360, QStringLiteral("angleIn"), 0.0f, Truncated},
        {QString::fromUtf8("偏移角度："), QStringLiteral("slider_OffsetAngle"), QStringLiteral("spin_OffsetAngle"), 0, 360, QStringLiteral("offsetAngle"), 0.0f, Truncated}
                          },
                          "KaleidoscopeEffectPanelBody", parent)
{
}
