#pragma once

#include <QColor>
#include <QColorDialog>

#include "base/core/zglobal.h"

namespace ZUILIB {

// The colour picker: alpha channel always offered, Chinese texts, title "选择颜色". GUI thread only.
class ZV_EXPORT ZSubColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit ZSubColorDialog(QWidget *parent = nullptr);

    // The start colour, also made current.
    void setColor(const QColor &color);
    // The colour to use after acceptance: a pick other than a fully transparent start colour,
    // made while the alpha stayed 0, comes back opaque.
    QColor selectedColor() const;

private:
    QColor initialColor;
};

} // namespace ZUILIB
