#pragma once

#include <QColor>
#include <QColorDialog>

#include "zglobal.h"

namespace ZUILIB {

// The toolkit's colour dialog: alpha channel shown, title "选择颜色".
class ZV_EXPORT ZSubColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit ZSubColorDialog(QWidget *parent = nullptr);

    // The start colour, also made current.
    void setColor(const QColor &color);
    // The current colour; opaque when picked from a fully transparent start.
    QColor selectedColor() const;

private:
    QColor m_startColor;
};

} // namespace ZUILIB
