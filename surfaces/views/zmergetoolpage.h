#pragma once

#include <QByteArray>

#include <memory>

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class CCalibTool;
class CColorAdjust;
class QAbstractButton;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class ZSlider;

// The curve page of the selected blend region ("边缘融合曲线"): its all-channel, red, green and
// blue curves, in parameter mode ("本地曲线", a slider bends the default curve) or free mode
// ("自由曲线", the mouse and keys edit the points). Every edit posts 1210 so the editor page and
// the output redraw. Main thread.
class ZV_EXPORT ZMergeToolPage : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZMergeToolPage(QWidget *parent = nullptr);
    ~ZMergeToolPage() override;

    // Makes the blend object's all-channel curve current and shows its mode.
    void setColorAdjust(const std::shared_ptr<CColorAdjust> &blend);
    CCalibTool *currentCurve() const { return m_curve; }
    QWidget *canvas() const { return m_canvas; }

    // Both keep the edited curve (one undo step of the blend object).
    bool onOk() override;
    void onCancel() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseChannel(int channel);
    void applyMode();
    void showParameter(double parameter, bool signalsLive);
    void edited();
    void paintCanvas();

    QWidget *m_canvas = nullptr;
    QPushButton *m_local = nullptr;
    QPushButton *m_free = nullptr;
    QButtonGroup *m_channels = nullptr;
    QPushButton *m_reset = nullptr;
    QFrame *m_freeRow = nullptr;
    QFrame *m_localRow = nullptr;
    ZSlider *m_slider = nullptr;
    QLabel *m_value = nullptr;
    CCalibTool *m_curve = nullptr;
    std::shared_ptr<CColorAdjust> m_blend;
    QByteArray m_buffer;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
};
