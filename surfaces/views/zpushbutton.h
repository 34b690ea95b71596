#pragma once

#include <QPointer>
#include <QPushButton>
#include <functional>

#include "base/core/zglobal.h"

class QLabel;
class ZProgListOnCanvasDlg;

// The button over the program editing canvas that opens the list of the stage's programs, and
// keeps the owner's label on the current stage's main program. Paints through a state painter
// (1 disabled, 2 checked, 4 hovered, 8 down, 0x10 focus). GUI thread only.
class ZV_EXPORT ZPushButton : public QPushButton
{
    Q_OBJECT

public:
    using StatePainter = std::function<void(QPainter &, int state)>;

    explicit ZPushButton(QWidget *parent = nullptr);
    ~ZPushButton() override;

    // The popup (deleted later by the button), the widget whose height places it, the painter and
    // the label that shows the main program's name.
    void setProgListDlg(ZProgListOnCanvasDlg *dialog);
    void setAnchorWidget(QWidget *widget) { anchorWidget = widget; }
    void setPainter(StatePainter value) { painter = std::move(value); }
    void setNameLabel(QLabel *label) { nameLabel = label; }
    ZProgListOnCanvasDlg *progList() const { return progListDlg; }

public slots:
    void onBtnClicked();
    void hideProgListDlg();

protected:
    void customEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPointer<ZProgListOnCanvasDlg> progListDlg;
    QPointer<QWidget> anchorWidget;
    StatePainter painter;
    bool hovered = false;
    QPointer<QLabel> nameLabel;
};
