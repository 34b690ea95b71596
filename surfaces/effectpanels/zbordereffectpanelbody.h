#pragma once

#include "surfaces/effectpanels/zroweffectpanelbody.h"

class ZEffectColorRow;

// The border (effect type 10): width, then the colour row, then red, green, blue and opacity.
// A colour change brings the colour rows, the swatch and the text in step at once. Main thread.
class ZV_EXPORT ZBorderEffectPanelBody : public ZRowEffectPanelBody
{
    Q_OBJECT

public:
    enum RowIndex { WidthRow = 0, RedRow = 1, GreenRow = 2, BlueRow = 3, OpacityRow = 4 };

    explicit ZBorderEffectPanelBody(QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    ZEffectColorRow *colorRow() const { return m_row; }

public slots:
    void onPickScreenColor();
    void onChooseColor();
    // A colour from the text box (every change), the dialog or the screen picker.
    void onReciveColor(const QString &text);
    void onReciveColor(const QPoint &global);

protected:
    void rowChanged(int row) override;

private:
    void updateColorButton();

    ZEffectColorRow *m_row = nullptr;
};
