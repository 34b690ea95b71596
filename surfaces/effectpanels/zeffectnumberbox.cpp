#include "surfaces/effectpanels/zeffectnumberbox.h"

#include <QAbstractSlider>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>
#include <cstdlib>

namespace {

// A box's new value asks for its repaint four or five times (the text, the cursor twice, the box),
// each one walking up to the window; held, they become one repaint of the box, which takes in its
// line edit. Only the flags are set: switching updates off and on would repaint box and edit.
class HeldUpdates
{
public:
    HeldUpdates(QWidget *box, QWidget *edit)
        : m_box(box), m_edit(edit), m_held(box->updatesEnabled() && (!edit || edit->updatesEnabled()))
    {
        hold(true);
    }
    ~HeldUpdates()
    {
        hold(false);
        if (m_held)
            m_box->update();
    }
    HeldUpdates(const HeldUpdates &) = delete;
    HeldUpdates &operator=(const HeldUpdates &) = delete;

private:
    void hold(bool on)
    {
        if (!m_held)
            return;
        m_box->setAttribute(Qt::WA_UpdatesDisabled, on);
        if (m_edit)
            m_edit->setAttribute(Qt::WA_UpdatesDisabled, on);
    }
    QWidget *m_box;
    QWidget *m_edit;
    bool m_held;
};

} // namespace

namespace ZEffectNumberBox {

// Its text is laid out again at every load of a new value, and the shaper was most of that work.
void showWithoutShaping(QAbstractSpinBox *box)
{
    QFont font = box->font();
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    box->setFont(font);
}

// Without focus nobody is typing, so its text is its value's; with focus the text is compared
// (numbers from 1000 on, with group separators, never count as shown).
bool shows(const QSpinBox *spin, int value, bool anyFocus)
{
    if (spin->value() != value)
        return false;
    if (!anyFocus || !spin->hasFocus())
        return true;
    return std::abs(value) < 1000 && spin->text() == spin->prefix() + spin->locale().toString(value) + spin->suffix();
}

bool shows(const QDoubleSpinBox *spin, double value, bool anyFocus)
{
    if (spin->value() != value)
        return false;
    if (!anyFocus || !spin->hasFocus())
        return true;
    return std::fabs(value) < 1000.0
           && spin->text() == spin->prefix() + spin->locale().toString(value, 'f', spin->decimals()) + spin->suffix();
}

// Both kinds of box: silent, one repaint, nothing done when it shows the value already
template <typename Box, typename Value>
void showInBox(Box *spin, QWidget *edit, Value value, bool anyFocus)
{
    if (shows(spin, value, anyFocus))
        return;
    const QSignalBlocker block(spin);
    const HeldUpdates hold(spin, edit);
    spin->setValue(value);
}

void showValue(QSpinBox *spin, QWidget *edit, int value, bool anyFocus)
{
    showInBox(spin, edit, value, anyFocus);
}

void showValue(QDoubleSpinBox *spin, QWidget *edit, double value, bool anyFocus)
{
    showInBox(spin, edit, value, anyFocus);
}

void showValue(QAbstractSlider *slider, int value)
{
    if (slider->value() == value && slider->sliderPosition() == value)
        return;
    const QSignalBlocker block(slider);
    slider->setValue(value);
}

QWidget *lineEditOf(QAbstractSpinBox *box)
{
    return box->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace ZEffectNumberBox
