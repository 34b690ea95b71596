#pragma once

#include <QList>

#include "surfaces/effectpanels/zeffectpanelbody.h"

class QLabel;
class QSpinBox;
class QVBoxLayout;
class ZSlider;

// A body made of parameter rows: a label, a slider and a spin box editing one named parameter.
// A row stores the control value divided by its scale as a float, or the value itself as an
// integer when its scale is 0; loading multiplies back (nearest, or truncated toward zero, a
// value within 0.01 of a whole number taken as that number). Main thread.
class ZV_EXPORT ZRowEffectPanelBody : public ZEffectPanelBody
{
    Q_OBJECT

public:
    enum Loading { Nearest, Truncated };
    struct Row
    {
        QString label;
        QString slider;
        QString spin;
        int minimum;
        int maximum;
        QString param;
        float scale;
        Loading loading;
    };

    // Rows in order; the defaults restored are those of the type.
    ZRowEffectPanelBody(int type, const QList<Row> &rows, const char *context, QWidget *parent = nullptr);

    void loadParams(const RenderEffectParams &params) override;
    // The catalogue defaults of the type to the bound file item.
    void restoreDefaults() override;

    ZSlider *slider(int row) const { return m_controls.at(row).slider; }
    QSpinBox *spinBox(int row) const { return m_controls.at(row).spin; }

    // The control value of a stored value.
    static int controlValue(float stored, float scale, Loading loading);

protected:
    QVBoxLayout *rowsLayout() const { return m_column; }
    // After a bound row's change was stored and announced.
    virtual void rowChanged(int row) { Q_UNUSED(row) }

private:
    struct Controls
    {
        ZSlider *slider;
        QSpinBox *spin;
        // The spin box's line edit
        QWidget *edit;
    };
    void onRowChanged(int row, int value);

    int m_type = 0;
    QList<Row> m_rows;
    QList<Controls> m_controls;
    QVBoxLayout *m_column = nullptr;
};
