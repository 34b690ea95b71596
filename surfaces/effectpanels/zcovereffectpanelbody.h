#pragma once

#include "surfaces/effectpanels/zeffectpanelbody.h"

class QComboBox;
namespace MaskEffectEditWidget_ {
class ZMaskEffectEditWidget;
}
namespace ZUILIB {
class ZToolButton;
}

// The cover (effect type 2): the mask shape (nine built-in shapes, a custom polygon, a picture
// file) and the reverse switch. The mask lives in the file item's record, which the file item adds
// to every change it forwards. Main thread.
class ZV_EXPORT ZCoverEffectPanelBody : public ZEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZCoverEffectPanelBody(QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    QComboBox *shapeList() const { return m_shapes; }
    ZUILIB::ZToolButton *reverseSwitch() const { return m_reverse; }
    MaskEffectEditWidget_::ZMaskEffectEditWidget *maskEditor() const { return m_editor; }

public slots:
    void onCoverModeChanged();

private:
    void applyCoverMask();

    QComboBox *m_shapes = nullptr;
    ZUILIB::ZToolButton *m_reverse = nullptr;
    MaskEffectEditWidget_::ZMaskEffectEditWidget *m_editor = nullptr;
};
