#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class QSpinBox;

// Asks for the size pictures are optimised to: the maximum resolution of the library's pictures,
// or the target of one picture. getParam writes two ints, each at least 20. GUI thread only.
class ZV_EXPORT ZPictureOpt : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZPictureOpt(QWidget *parent = nullptr);
    // The texts of one picture: "目标分辨率" and its note.
    void useTargetTexts();
    // int[2] out: width and height, each raised to 20.
    void getParam(void *result) override;

private:
    QLabel *m_caption;
    QLabel *m_note;
    QSpinBox *m_width;
    QSpinBox *m_height;
};
