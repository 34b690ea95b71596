#pragma once

#include "zdialogcontentbase.h"

class QLabel;
class QSpinBox;

// Dialog content asking for the size pictures are optimised to: a width and a height, each at
// least 20. The parameter and result records are QSize. GUI thread only.
class ZV_EXPORT ZPictureOpt : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPictureOpt(QWidget *parent = nullptr);
    // The labels of optimising one picture instead of the whole library.
    void setOnePicture(bool one);
    // QSize in: the size shown.
    void setParam(void *param) override;
    // QSize out: the size chosen.
    void getParam(void *result) override;
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }

private:
    QLabel *m_title;
    QLabel *m_note;
    QSpinBox *m_width;
    QSpinBox *m_height;
};
