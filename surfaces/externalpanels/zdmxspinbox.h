#pragma once

#include <QSpinBox>

#include "base/core/zglobal.h"

// The channel box of the DMX page: value v is channel v - 1, and 0 (no channel) shows nothing.
// Typed numbers take effect on Enter or when the box loses focus. GUI thread only.
class ZV_EXPORT ZDmxSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit ZDmxSpinBox(QWidget *parent = nullptr);

protected:
    // Decimal; empty for 0.
    QString textFromValue(int value) const override;
    // An empty text reads as 0.
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
};
