#include "surfaces/effectpanels/zseniorrgbeffectpanelbody.h"

#include <QByteArray>
#include <QList>

namespace zseniorrgbeffectpanelbody {

// Row frames, layouts, captions, their labels and the spin boxes' name parts, centre first; the
// channel labels follow on from each caption label's number
struct Point
{
    const char *frame;
    const char *layout;
    const char *label;
    int firstLead;
    const char *caption;
    const char *spins[3];
};
const Point Points[] = {
    {"frame", "horizontalLayout", "label_2", 3, "中心点：", {"spin_CeterR", "spin_CeterG", "spin_CeterB"}},
    {"frame_6", "horizontalLayout_6", "label_22", 23, "左上角：", {"spin_LTR", "spin_LTG", "spin_LTB"}},
    {"frame_7", "horizontalLayout_7", "label_26", 27, "右上角：", {"spin_RTR", "spin_RTG", "spin_RTB"}},
    {"frame_8", "horizontalLayout_8", "label_30", 31, "左下角：", {"spin_LBR", "spin_LBG", "spin_LBB"}},
    {"frame_9", "horizontalLayout_9", "label_34", 35, "右下角：", {"spin_RBR", "spin_RBG", "spin_RBB"}},
};
const char *const Channels[] = {"R", "G", "B"};

// The names the form's controls point at live as long as the program
const char *keep(const QByteArray &text)
{
    static QList<QByteArray> kept;
    kept.append(text);
    return kept.last().constData();
}

ZEffectFormBody::Form form()
{
    using B = ZEffectFormBody;
    static const QVector<B::Row> rows = [] {
        QVector<B::Row> made;
        for (int point = 0; point < 5; ++point) {
            const Point &p = Points[point];
            B::Row row{p.frame, p.layout, p.label, p.caption, {}};
            for (int channel = 0; channel < 3; ++channel) {
                const char *key = keep("p" + QByteArray::number(point) + '_' + QByteArray(Channels[channel]).toLower());
                const char *lead = keep("label_" + QByteArray::number(p.firstLead + channel));
                row.controls.append({B::Spin, p.spins[channel], key, -100.0, 100.0, B::Fraction, B::Away, 100, 1, lead,
                                     Channels[channel]});
            }
            made.append(row);
        }
        return made;
    }();
    B::Form form{"ZSeniorRGBEffectPanelBody", RET_SeniorRGB, QSize(636, 124), rows};
    form.rowSpacing = 4;
    form.spinSize = QSize(50, 22);
    form.captionWidth = 100;
    return form;
}

} // namespace zseniorrgbeffectpanelbody

ZSeniorRGBEffectPanelBody::ZSeniorRGBEffectPanelBody(QWidget *parent) : ZEffectFormBody(zseniorrgbeffectpanelbody::form(), parent) {}
