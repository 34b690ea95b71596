#include "surfaces/effectpanels/zmirroreffectpanelbody.h"

namespace zmirroreffectpanelbody {

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    B::Form form{"ZMirrorEffectPanelBody", RET_Mirror, QSize(358, 25), {}};
    form.rows = {
        {"frame", "horizontalLayout", nullptr, nullptr,
         {{B::Check, "checkBox_H", "bx", 0.0, 1.0, B::Flag, B::Checked, 1, 1, nullptr, "水平"},
          {B::Check, "checkBox_V", "by", 0.0, 1.0, B::Flag, B::Checked, 1, 1, nullptr, "垂直"}}},
    };
    form.gate = B::Always;
    form.spacer = QSize(168, 20);
    form.rowSpacing = 15;
    form.columnSpacing = 0;
    return form;
}

} // namespace zmirroreffectpanelbody

ZMirrorEffectPanelBody::ZMirrorEffectPanelBody(QWidget *parent) : ZEffectFormBody(zmirroreffectpanelbody::form(), parent) {}
