#pragma once

#include <QComboBox>
#include <functional>

#include "base/core/zglobal.h"

// A combo box that reports losing focus and runs hooks around its pop-up; the shown text survives
// a before-show hook that refills the items. GUI thread only.
class ZV_EXPORT ZComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ZComboBox(QWidget *parent = nullptr);

    void setBeforeShowHook(std::function<void()> hook) { beforeShow = std::move(hook); }
    void setBeforeHideHook(std::function<void()> hook) { beforeHide = std::move(hook); }
    void showPopup() override;
    void hidePopup() override;

signals:
    void focusOut();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<void()> beforeShow;
    std::function<void()> beforeHide;
};
