#pragma once

#include <QLineEdit>

#include "base/core/zglobal.h"

// A line edit that reports focus changes before handling them. GUI thread only.
class ZV_EXPORT ZLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
