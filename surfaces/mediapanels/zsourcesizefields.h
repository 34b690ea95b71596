#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QSpinBox;

// Width and height of a live source, 0 to 16384, 1920 × 1080 at first.
class ZV_EXPORT ZSourceSizeFields : public QWidget
{
    Q_OBJECT

public:
    explicit ZSourceSizeFields(QWidget *parent = nullptr);
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }
    int sourceWidth() const;
    int sourceHeight() const;

private:
    QSpinBox *m_width;
    QSpinBox *m_height;
};
