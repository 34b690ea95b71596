#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

// A row of buttons sharing one click callback; each button carries its id in the property
// "buttonID". The row is laid out on every resize. GUI thread only.
class ZV_EXPORT ZButtonGroup : public QWidget
{
    Q_OBJECT

public:
    using ClickCallback = void (*)(int id, void *user);

    explicit ZButtonGroup(QWidget *parent = nullptr);

    // Appends the button and counts its current width; no layout yet.
    void addButton(QWidget *button);
    // The first button whose "buttonID" is id, or null.
    QObject *buttonById(int id) const;
    // Buttons whose id shares a bit with mask get checked, the others the opposite.
    void setButtonChecked(int mask, bool checked);
    // 1 left, 2 right, 4 centred.
    void setAlignment(int flag);
    void setClickCallback(ClickCallback callback, void *user);
    // Posts a resize event so the row is laid out again.
    void requestLayout();
    void setSpacing(int value) { spacing = value; }

public slots:
    void onBtnClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> buttons;
    int alignment = 1;
    int totalWidth = 0;
    int spacing = 15;
    ClickCallback callback = nullptr;
    void *user = nullptr;
};
