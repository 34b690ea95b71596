#pragma once

#include "surfaces/effectpanels/zeffectpanelbody.h"

class QButtonGroup;
class QDoubleSpinBox;
class ZSlider;
namespace ZUILIB {
class ZToolButton;
}

// The clip (effect type 26): the parts cut at the four edges, always stored as fractions of the
// media size and shown in percent (mode 1) or in pixels of the media (any other mode), and the
// stretch switch. Main thread.
class ZV_EXPORT ZClipEffectPanelBody : public ZEffectPanelBody
{
    Q_OBJECT

public:
    enum Edge { Up = 0, Down = 1, Left = 2, Right = 3 };

    explicit ZClipEffectPanelBody(QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    void restoreDefaults() override;

    int mode() const { return m_mode; }
    ZSlider *slider(int edge) const { return m_sliders[edge]; }
    QDoubleSpinBox *spinBox(int edge) const { return m_spins[edge]; }
    ZUILIB::ZToolButton *stretchButton() const { return m_stretch; }
    ZUILIB::ZToolButton *rateButton() const { return m_rate; }
    ZUILIB::ZToolButton *pixelButton() const { return m_pixel; }

public slots:
    void onClipModeChange();

private:
    void onEdgeChanged(int edge, double value, bool fromSlider);
    void setClipRanges(int mode);
    void showClipValues(const RenderEffectParams &params);
    // The media size along an edge (height for up and down), 0 without a file item.
    int mediaLength(int edge) const;

    ZUILIB::ZToolButton *m_stretch = nullptr;
    ZUILIB::ZToolButton *m_rate = nullptr;
    ZUILIB::ZToolButton *m_pixel = nullptr;
    QButtonGroup *m_modes = nullptr;
    ZSlider *m_sliders[4] = {};
    QDoubleSpinBox *m_spins[4] = {};
    ZProgramFileItemBase *m_file = nullptr;
    int m_mode = 1;
};
