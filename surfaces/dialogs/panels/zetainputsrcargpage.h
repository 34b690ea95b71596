#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "base/core/zglobal.h"
#include "model/effects/zrendereffectobj.h"

class QButtonGroup;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class ZProgramFileItemBase;
class ZSlider;
namespace ZUILIB {
class ZToolButton;
}

// The property page of a file of a Zeta program (an input source of the device): name, lock,
// layer order, lost-signal picture, position, display size, opacity (effect kind 25 "alpha") and
// clip (kind 26 "up", "down", "left", "right", "mode"). It follows message 1003 and, for the shown
// file, 1261, 1274, 1297 and 1451; every edit runs a command or the file's effect change. While a
// slider is held "RT_MousePressInZetaCanvas" is true, so the device is written once at the release.
// Main thread.
class ZV_EXPORT ZetaInputSrcArgPage : public QWidget
{
    Q_OBJECT

public:
    explicit ZetaInputSrcArgPage(QWidget *parent = nullptr);
    ~ZetaInputSrcArgPage() override;

    ZProgramFileItemBase *fileItem() const { return m_file; }
    int clipMode() const { return m_clipMode; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *label_nameText = nullptr;
    ZUILIB::ZToolButton *btn_Lock = nullptr;
    QFrame *frame_name = nullptr, *frame_layer = nullptr, *frame_sigLost = nullptr, *frame_pos = nullptr;
    QFrame *frame_size = nullptr, *frame_alpha = nullptr, *frame_cut = nullptr, *frame_cutUp = nullptr;
    QFrame *frame_cutDown = nullptr, *frame_cutLeft = nullptr, *frame_cutRight = nullptr;
    ZUILIB::ZToolButton *btnMoveToTopLayer = nullptr, *btnMoveToButtonLayer = nullptr;
    ZUILIB::ZToolButton *btnMoveUpLayer = nullptr, *btnMoveDownLayer = nullptr;
    QRadioButton *radio_blackScreen = nullptr, *radio_stopLastFrame = nullptr;
    QLineEdit *lineEdit_X = nullptr, *lineEdit_Y = nullptr, *lineEdit_W = nullptr, *lineEdit_H = nullptr;
    ZSlider *slider_alpha = nullptr;
    QSpinBox *spinBox_alpha = nullptr;
    QRadioButton *radio_Rate = nullptr, *radio_Pixel = nullptr;
    ZUILIB::ZToolButton *btn_rstCut = nullptr;
    ZSlider *slider_Top = nullptr, *slider_Bottom = nullptr, *slider_Left = nullptr, *slider_Right = nullptr;
    QDoubleSpinBox *spin_Top = nullptr, *spin_Bottom = nullptr, *spin_Left = nullptr, *spin_Right = nullptr;

public slots:
    void onPositionChange();
    void onClipModeChange();
    void onLostSigSrcState();
    void onRstCut();
    void onBtnLockClicked();

protected:
    void customEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setupForm();
    void refreshFromItem();
    void loadClipParams(const RenderEffectParams &params);
    void applyClipMode(int mode);
    void setControlsBlocked(bool blocked);
    void dropSubscriptions();
    // A clip control's change: the edge's parameter from the control's value.
    void onClipValue(const QString &name, double value, bool fromSlider);
    void onAlphaValue(int value);
    bool isFileAlive() const;
    void setSliderHeld(bool held);

    QPointer<ZProgramFileItemBase> m_file;
    QObject *m_rect = nullptr;
    RenderEffectParams m_alphaParams;
    RenderEffectParams m_clipParams;
    QList<QWidget *> m_guarded;
    int m_clipMode = 1;
    bool m_sliderHeld = false;
};
