// The parameter editors of the effects by effect type; the program file page shows the one
// registered for each effect of the selected file.
#include "surfaces/effectpanels/zsurfaceseffectpanelsinit.h"

#include "model/effects/zrendereffectobj.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "surfaces/effectpanels/kaleidoscopeeffectpanelbody.h"
#include "surfaces/effectpanels/zadjustrgbeffectpanelbody.h"
#include "surfaces/effectpanels/zblureffectpanelbody.h"
#include "surfaces/effectpanels/zblurradialeffectpanelbody.h"
#include "surfaces/effectpanels/zblurzoomeffectpanelbody.h"
#include "surfaces/effectpanels/zbordereffectpanelbody.h"
#include "surfaces/effectpanels/zclipeffectpanelbody.h"
#include "surfaces/effectpanels/zcolorfiltereffectpanelbody.h"
#include "surfaces/effectpanels/zcovereffectpanelbody.h"
#include "surfaces/effectpanels/zfeathereffectpanelbody.h"
#include "surfaces/effectpanels/zfisheyeeffectpanelbody.h"
#include "surfaces/effectpanels/zhslaeffectpanelbody.h"
#include "surfaces/effectpanels/zloopscrolleffectbody.h"
#include "surfaces/effectpanels/zmagnifyeffectpanelbody.h"
#include "surfaces/effectpanels/zmarqueeeffectbody.h"
#include "surfaces/effectpanels/zmatteeffectpanelbody.h"
#include "surfaces/effectpanels/zmirroreffectpanelbody.h"
#include "surfaces/effectpanels/zmosaiceffectpanelbody.h"
#include "surfaces/effectpanels/zoffseteffectpanelbody.h"
#include "surfaces/effectpanels/zscaleshakeeffectpanelbody.h"
#include "surfaces/effectpanels/zscreenblinkeffectpanelbody.h"
#include "surfaces/effectpanels/zseniorrgbeffectpanelbody.h"
#include "surfaces/effectpanels/zshadoweffectpanelbody.h"
#include "surfaces/effectpanels/zswirleffectpanelbody.h"
#include "surfaces/effectpanels/zwaveeffectpanelbody.h"

void initSurfacesEffectPanels()
{
    registerEffectPanelBody(13, [] { return new KaleidoscopeEffectPanelBody; });
    registerEffectPanelBody(14, [] { return new ZAdjustRGBEffectPanelBody; });
    registerEffectPanelBody(18, [] { return new ZBlurEffectPanelBody; });
    registerEffectPanelBody(17, [] { return new ZBlurRadialEffectPanelBody; });
    registerEffectPanelBody(16, [] { return new ZBlurZoomEffectPanelBody; });
    registerEffectPanelBody(RET_Border, [] { return new ZBorderEffectPanelBody; });
    registerEffectPanelBody(RET_Clip, [] { return new ZClipEffectPanelBody; });
    registerEffectPanelBody(RET_ColorFilter, [] { return new ZColorFilterEffectPanelBody; });
    registerEffectPanelBody(RET_Cover, [] { return new ZCoverEffectPanelBody; });
    registerEffectPanelBody(24, [] { return new ZFeatherEffectPanelBody; });
    registerEffectPanelBody(RET_Fisheye, [] { return new ZFisheyeEffectPanelBody; });
    registerEffectPanelBody(RET_HSLA, [] { return new ZHSLAEffectPanelBody; });
    registerEffectPanelBody(RET_LoopScroll, [] { return new ZLoopScrollEffectBody; });
    registerEffectPanelBody(RET_Magnify, [] { return new ZMagnifyEffectPanelBody; });
    registerEffectPanelBody(RET_Marquee, [] { return new ZMarqueeEffectBody; });
    registerEffectPanelBody(RET_Matte, [] { return new ZMatteEffectPanelBody; });
    registerEffectPanelBody(RET_Mirror, [] { return new ZMirrorEffectPanelBody; });
    registerEffectPanelBody(RET_Mosaic, [] { return new ZMosaicEffectPanelBody; });
    registerEffectPanelBody(RET_Offset, [] { return new ZOffsetEffectPanelBody; });
    registerEffectPanelBody(RET_ScaleShake, [] { return new ZScaleshakeEffectPanelBody; });
    registerEffectPanelBody(RET_ScreenBlink, [] { return new ZScreenblinkEffectPanelBody; });
    registerEffectPanelBody(RET_SeniorRGB, [] { return new ZSeniorRGBEffectPanelBody; });
    registerEffectPanelBody(RET_Shadow, [] { return new ZShadowEffectPanelBody; });
    registerEffectPanelBody(RET_Swirl, [] { return new ZSwirlEffectPanelBody; });
    registerEffectPanelBody(RET_Wave, [] { return new ZWaveEffectPanelBody; });
}
