#pragma once

#include <QList>
#include <QSize>
#include <QVector>

#include "surfaces/effectpanels/zeffectpanelbody.h"

class QComboBox;
class QVBoxLayout;

// A body built from a table of rows: each row a styled frame with its caption and controls
// (slider, spin box, decimal spin box, check button or combo box), each control bound to one
// parameter with its own conversion both ways. A control's change stores the converted value
// under its key and announces it; a load shows every control from the list without announcing.
// The kinds' bodies are this table plus what they do beyond it. Main thread.
class ZV_EXPORT ZEffectFormBody : public ZEffectPanelBody
{
    Q_OBJECT

public:
    // What a change stores, v being the control's value.
    enum Store {
        Fraction, // float v / scale
        Whole,    // int v
        Exact,    // double v
        Centred,  // float (v + 100) / 200
        Rate,     // float 5500 - 100 v
        Count,    // float 1 / v
        Flag,     // bool: checked
        NoStore,  // the body handles it
    };
    // How a stored value p becomes the control's value; positions are clamped to the range first
    // (a value that is not a number shows the minimum).
    enum Load {
        Nearest,    // p x scale, halves up
        Cut,        // p x scale toward zero, within 0.01 of a whole number that number
        Away,       // p x scale, halves away from zero
        CentredPos, // p x 200 - 100, halves up
        RateCut,    // (5500 - p) / 100 toward zero
        RateNearest,// (5500 - p) / 100, halves up
        CountPos,   // 1 / p, halves up; p not above 0 or not finite shows the maximum
        Hundredths, // decimal spin box: (p x scale, halves up) / scale
        Same,       // decimal spin box: p
        Checked,    // check button: the boolean of p
        NoLoad,     // the body loads it
    };
    enum Kind { Slider, Spin, DoubleSpin, Check, Combo };

    struct Control
    {
        Kind kind;
        const char *name;
        const char *key;
        double minimum;
        double maximum;
        Store store;
        Load load;
        double scale = 1;
        double step = 1;                // decimal spin boxes
        const char *lead = nullptr;     // object name of a label before the control
        const char *leadText = nullptr; // that label's text; a check button's own text
    };
    struct Row
    {
        const char *frame;
        const char *layout;
        const char *label; // null: no caption
        const char *caption;
        QVector<Control> controls;
    };
    // When a change stores and announces.
    enum Gate {
        Bound,     // stores and announces only with a file item
        Always,    // stores and announces regardless
        EmitAlways // stores with a file item, announces regardless
    };
    struct Form
    {
        const char *className;
        int kind;
        QSize size;
        QVector<Row> rows;
        Gate gate = Bound;
        int rowSpacing = 6;
        int columnSpacing = 1;
        QSize spacer = QSize(144, 20);
        QSize spinSize = QSize(60, 22);
        int captionWidth = 75;
    };

    explicit ZEffectFormBody(const Form &form, QWidget *parent = nullptr);

    // A slider and a spin box of one range on one key, both with the same conversions.
    static QVector<Control> pair(const char *slider, const char *spin, const char *key, int minimum, int maximum,
                                 Store store, Load load, double scale = 1);

    // Shows the list. When it equals the body's own list, only the controls changed since the last
    // load (and their partners on the same key, and the one with the focus) are set again: the
    // others already show it.
    void loadParams(const RenderEffectParams &params) override;
    // Stores the value and has the next load set every control.
    void onParamValueChanged(const QString &name, const QVariant &value) override;
    // The kind's catalogue defaults to the bound file item; nothing unbound.
    void restoreDefaults() override;

    int kind() const { return m_kind; }
    // The control of the object name, null when the form has none.
    QWidget *control(const char *name) const;
    // The position a stored value loads as into an integer control of the range.
    static int positionOf(float stored, Load load, double scale, int minimum, int maximum);
    // The value a decimal spin box shows for a stored value.
    static double decimalOf(float stored, Load load, double scale);

protected:
    QVBoxLayout *column() const { return m_column; }
    // The value of the control of the index as its table stores it.
    QVariant storedValue(int index) const;
    // After a change passed the gate (stored when it could be, announced).
    virtual void controlChanged(int index) { Q_UNUSED(index) }
    // A combo box's new index; the base does nothing.
    virtual void comboChosen(int index, int item) { Q_UNUSED(index) Q_UNUSED(item) }
    int indexOf(const char *name) const;
    QWidget *widgetAt(int index) const { return m_entries.at(index).widget; }
    int intValue(int index) const;
    // After controls were set, or the own list written, outside a load and a handler: the next
    // load sets every control.
    void markControlsChanged() { m_touched = ~quint64(0); }

private:
    struct Entry
    {
        Control spec;
        QWidget *widget;
        // The key as text, made once (loads read it for every control); the catalogue's own
        // text of the name where the kind's row has it
        QString key;
        // Bits of the entries on the same key, this one's among them
        quint64 partners = 0;
        // A spin box's line edit
        QWidget *edit = nullptr;
    };
    void onChanged(int index);

    int m_kind = 0;
    Gate m_gate = Bound;
    QVector<Entry> m_entries;
    QVBoxLayout *m_column = nullptr;
    // Bits of the entries whose controls may not show the own list: changed by the user since the
    // last load. All at first; a body of more than 64 controls loads every one each time.
    quint64 m_touched = ~quint64(0);
};
