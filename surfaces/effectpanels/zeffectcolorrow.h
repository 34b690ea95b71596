#pragma once

#include <QColor>
#include <QFrame>

#include "base/core/zglobal.h"

class QLineEdit;
class QScreen;
class QPushButton;
namespace ZUILIB {
class ZToolButton;
}

// The colour row of the colour effect panels: "颜色：", the screen picker button, the swatch
// button that opens the colour dialog and the colour text box. Main thread.
class ZV_EXPORT ZEffectColorRow : public QFrame
{
    Q_OBJECT

public:
    ZEffectColorRow(const char *context, QWidget *parent = nullptr);

    ZUILIB::ZToolButton *pickButton() const { return m_pick; }
    QPushButton *chooseButton() const { return m_choose; }
    QLineEdit *colorEdit() const { return m_edit; }
    // Shows the colour's red, green and blue on the swatch button.
    void setSwatch(const QColor &color);

    // "#rrggbb", lower case, no alpha.
    static QString hexOf(const QColor &color);
    // The colour of the screen pixel at a global position, read from the screen holding it (the
    // preferred one when it does: X screens overlap at 0, 0) once the windows have repainted;
    // invalid off every screen.
    static QColor screenColorAt(const QPoint &global, QScreen *preferred = nullptr);

private:
    ZUILIB::ZToolButton *m_pick = nullptr;
    QPushButton *m_choose = nullptr;
    QLineEdit *m_edit = nullptr;
};
