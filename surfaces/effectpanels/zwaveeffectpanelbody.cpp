#include "surfaces/effectpanels/zwaveeffectpanelbody.h"

namespace zwaveeffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZWaveEffectPanelBody", RET_Wave, QSize(496, 103), {}};
    form.rows = {
        {"frame", "horizontalLayout", "label_2", "频率：",
         B::pair("slider_period", "spin_period", "period", 0, 50, B::Rate, B::RateNearest)},
        {"frame_2", "horizontalLayout_2", "label_3", "X偏移：",
         B::pair("slider_x", "spin_x", "x", 0, 100, B::Fraction, B::Nearest, 100)},
        {"frame_3", "horizontalLayout_3", "label_4", "Y偏移：",
         B::pair("slider_y", "spin_y", "y", 0, 100, B::Fraction, B::Nearest, 100)},
    };
    return form;
}

} // namespace zwaveeffectpanelbody

ZWaveEffectPanelBody::ZWaveEffectPanelBody(QWidget *parent) : ZEffectFormBody(zwaveeffectpanelbody::form(), parent) {}
