#pragma once

#include <QCoreApplication>

#include "surfaces/effectpanels/zeffectpanelbody.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QSpinBox;
class QVBoxLayout;
class ZSlider;

// The form of the feather body: one row, the radius caption, slider and spin box.
struct ZFeatherEffectPanelBodyForm
{
    Q_DECLARE_TR_FUNCTIONS(ZFeatherEffectPanelBody)

public:
    void setupUi(QWidget *body);

    QVBoxLayout *verticalLayout = nullptr;
    QFrame *frame_5 = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QLabel *label_2 = nullptr;
    ZSlider *slider_Feather = nullptr;
    QSpinBox *spin_Feather = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
};

// The feather effect (kind 24): "feather", the edge softness as a fraction 0 to 1, shown in
// percent. A control's change stores the float value / 100 and announces it; a load shows the
// value rounded (halves up) in both controls without announcing. Main thread.
class ZV_EXPORT ZFeatherEffectPanelBody : public ZEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZFeatherEffectPanelBody(QWidget *parent = nullptr);
    ~ZFeatherEffectPanelBody() override;

    void loadParams(const RenderEffectParams &params) override;
    // Asks the file item for the kind's catalogue defaults; nothing unbound.
    void restoreDefaults() override;

    ZFeatherEffectPanelBodyForm *form() const { return m_form; }

private:
    void storeValue(int value);

    ZFeatherEffectPanelBodyForm *m_form = nullptr;
};
