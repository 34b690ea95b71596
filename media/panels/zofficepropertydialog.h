#pragma once

#include <QSize>

#include "zdialogcontentbase.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;
class ZOfficeMedia;

// The settings of an office document: automatic page turning and its interval in seconds; for
// Word and PDF the inverted colours, for PowerPoint the preferred play mode and the slide size.
// Filled from the item; the caller reads the choices after Ok. GUI thread only.
class ZV_EXPORT ZOfficePropertyDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZOfficePropertyDialog(ZOfficeMedia *item, QWidget *parent = nullptr);

    bool isAutoPlay() const;
    // Milliseconds: the seconds shown times 1000.
    int timeInterval() const;
    bool isInverted() const;
    // 1 animation, 2 picture.
    int preferredMode() const;
    QSize resolution() const;

    QCheckBox *autoPlayBox() const { return m_autoPlay; }
    QSpinBox *intervalBox() const { return m_interval; }
    QCheckBox *invertBox() const { return m_invert; }
    QRadioButton *captureModeButton() const { return m_captureMode; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }

private:
    QCheckBox *m_autoPlay;
    QSpinBox *m_interval;
    QCheckBox *m_invert;
    QRadioButton *m_captureMode;
    QRadioButton *m_imageMode;
    QSpinBox *m_width;
    QSpinBox *m_height;
};
