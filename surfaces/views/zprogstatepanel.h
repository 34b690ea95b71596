#pragma once

#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"

class QPushButton;
class ZProgramItem;
namespace ZUILIB {
class ZToolButton;
}

// One row of the canvas's program list: a mark that is ticked on the stage's current program
// and makes the row's program current, an eye that hides or shows the program's output (never
// the current program's), and the name, which also makes the program current. GUI thread only.
class ZV_EXPORT ZProgStatePanel : public QWidget
{
    Q_OBJECT

public:
    // Names longer than this many GB18030 bytes are cut and end in "...".
    static constexpr int NameBytes = 46;

    // The popup is the parent and the widget the eye keeps shown.
    ZProgStatePanel(ZProgramItem *program, QWidget *popup);

    ZProgramItem *program() const { return m_program; }
    QPushButton *currentMark() const { return m_btnCurProg; }
    ZUILIB::ZToolButton *eye() const { return m_btnVisible; }
    QPushButton *nameButton() const { return m_progName; }

signals:
    // The row's program was made current.
    void btnCurProgClicked();

private:
    void makeCurrent();
    void eyeClicked(bool checked);

    QPointer<ZProgramItem> m_program;
    QPointer<QWidget> m_popup;
    QPushButton *m_btnCurProg = nullptr;
    ZUILIB::ZToolButton *m_btnVisible = nullptr;
    QPushButton *m_progName = nullptr;
};
