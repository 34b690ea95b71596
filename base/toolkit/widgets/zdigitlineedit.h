#pragma once

#include <QLineEdit>

#include "base/core/zglobal.h"

// An integer input with a range: an edit outside it puts the last accepted value back.
// GUI thread only.
class ZV_EXPORT ZDigitLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ZDigitLineEdit(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);

public slots:
    void onTextChanaged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 maximum = 100000;
    qint64 minimum = -100000;
    qint64 lastValue = 0;
};
