#pragma once

#include "surfaces/effectpanels/zeffectpanelbody.h"

class ZEffectColorRow;

// The colour filter (effect type 30): one colour, stored as "r", "g" and "b" from -1 to 1
// (component c as 2c / 255 - 1). Main thread.
class ZV_EXPORT ZColorFilterEffectPanelBody : public ZEffectPanelBody
{
    Q_OBJECT

public:
    explicit ZColorFilterEffectPanelBody(QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    void restoreDefaults() override;
    ZEffectColorRow *colorRow() const { return m_row; }

    static float partOf(int component);
    static int componentOf(float part);

public slots:
    void onPickScreenColor();
    // A colour from the dialog or the screen picker.
    void onReciveColor(const QString &text);
    void onChooseColor();
    // The text box's finished edit.
    void onLineColor();
    void onReciveColor(const QPoint &global);

private:
    void storeColor(const QColor &color);

    ZEffectColorRow *m_row = nullptr;
};
