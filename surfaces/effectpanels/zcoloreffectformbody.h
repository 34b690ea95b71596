#pragma once

#include <QColor>

#include "surfaces/effectpanels/zeffectformbody.h"

class ZEffectColorRow;

// A table body with the colour row on top ("颜色：": screen picker, colour button, colour text)
// over red, green and blue rows ("slider_red", "spin_red", ... on "r", "g", "b"). A valid colour
// name, typed or received, sets the six colour controls and the text ("#rrggbb"), stores "g",
// "r" and "b" and announces once, bound or not; a colour slider's change recolours the button
// and the text from the three sliders. Main thread.
class ZV_EXPORT ZColorEffectFormBody : public ZEffectFormBody
{
    Q_OBJECT

public:
    // The row goes above the table's rows, named by the three names.
    ZColorEffectFormBody(const Form &form, const char *frame, const char *layout, const char *label,
                         QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    ZEffectColorRow *colorRow() const { return m_row; }

public slots:
    // The picker button: the screen picker dialog, run modally.
    virtual void onPickScreenColor();
    // A picked global point: the colour on the screen there.
    void onReciveColor(const QPoint &global);
    // A colour name; one that names no colour changes nothing.
    void onReciveColor(const QString &name);
    // The colour dialog, starting from the text's colour; a cancel changes nothing.
    void onChooseColor();

protected:
    void controlChanged(int index) override;
    // Runs the picker dialog parented to the body.
    void runPicker();

private:
    QColor sliderColor() const;

    ZEffectColorRow *m_row = nullptr;
    int m_sliders[3] = {-1, -1, -1};
    int m_spins[3] = {-1, -1, -1};
};
