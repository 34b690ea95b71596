#pragma once

#include <QSize>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;
class ZOfficeMedia;
namespace ZUILIB {
class ZToolButton;
}

// The settings of an office document: automatic page turning and its interval in seconds; for
// Word and PDF the inverted colours, for PowerPoint the preferred play mode and the capture size.
// Loaded from the item at construction; the caller reads the choices after Ok and builds the
// command. The item is never changed here. GUI thread only.
class ZV_EXPORT ZOfficePropertyDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZOfficePropertyDialog(ZOfficeMedia *item, QWidget *parent = nullptr);

    // Whether pages turn by themselves.
    bool isAutoPlay() const;
    // Milliseconds: the seconds shown times 1000.
    int timeInterval() const;
    // Whether a Word or PDF document shows inverted colours.
    bool isInverted() const;
    // 1 animation mode, 2 picture mode.
    int preferredMode() const;
    // The chosen entry's size, or the custom width and height when "自定义" is chosen.
    QSize resolution() const;

private:
    // The standard sizes then "自定义"; the current size chosen (custom row when unlisted).
    void fillResolutionList();
    void updateModeRows();

    ZOfficeMedia *m_item;
    ZUILIB::ZToolButton *m_autoPlay;
    QSpinBox *m_interval;
    ZUILIB::ZToolButton *m_invert;
    ZUILIB::ZToolButton *m_captureMode;
    ZUILIB::ZToolButton *m_imageMode;
    QComboBox *m_pix;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QFrame *m_invertRow;
    QFrame *m_modeRow;
    QFrame *m_pixRow;
    QFrame *m_customRow;
    QLabel *m_note;
};
