#pragma once

#include <QObject>

#include "base/core/zglobal.h"

class QWidget;

// Keeps a ZUILIB::ZToolButton exactly as wide as its text plus a margin.
class ZV_EXPORT ZToolButtonAdptiveWidth : public QObject
{
    Q_OBJECT

public:
    ZToolButtonAdptiveWidth(QWidget *button, int extraWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_extraWidth;
};
