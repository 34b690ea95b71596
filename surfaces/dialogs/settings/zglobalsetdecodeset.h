#pragma once

#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QSpinBox;
namespace ZUILIB {
class ZToolButton;
}

// The "编/解码" settings page: the display adapter (the engine's list, the one in use selected),
// renderer, anti-aliasing up to the engine's highest level, fixed or synchronised frame rate, YUV
// mode, hardware decoding, dropped frames, render optimisation and the push-stream address.
// Shows the stored values; reports the changed ones. GUI thread only.
class ZV_EXPORT ZGlobalSetDecodeSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalSetDecodeSet(QWidget *parent = nullptr);

    // Adds each key whose control differs from the store, in the page's fixed order.
    void getChangedSettings(QVariantMap &settings);

    QComboBox *adapterBox() const { return m_adapter; }
    QComboBox *renderEngineBox() const { return m_renderEngine; }
    QComboBox *antiAliasingBox() const { return m_antiAliasing; }
    ZUILIB::ZToolButton *fixedFpsButton() const { return m_fixedFps; }
    ZUILIB::ZToolButton *syncFpsButton() const { return m_syncFps; }
    QSpinBox *fpsBox() const { return m_fps; }
    QComboBox *syncFpsBox() const { return m_syncFpsList; }
    QComboBox *yuvBox() const { return m_yuv; }
    ZUILIB::ZToolButton *hwDecodeBox() const { return m_hwDecode; }
    ZUILIB::ZToolButton *dropFramesBox() const { return m_dropFrames; }
    ZUILIB::ZToolButton *renderOptimizeBox() const { return m_renderOptimize; }
    QLineEdit *pushAddressBox() const { return m_pushAddress; }

    // Fills the list with the engine's display adapters ("description(WxH@RFPS)") and selects
    // the one the engine uses now; shared with the display-mode program page.
    static void fillAdapters(QComboBox *list);

private:
    void loadEngineLists();

    QComboBox *m_adapter;
    QFrame *m_renderFrame;
    QComboBox *m_renderEngine;
    QComboBox *m_antiAliasing;
    ZUILIB::ZToolButton *m_fixedFps;
    QSpinBox *m_fps;
    ZUILIB::ZToolButton *m_syncFps;
    QComboBox *m_syncFpsList;
    QComboBox *m_yuv;
    ZUILIB::ZToolButton *m_hwDecode;
    ZUILIB::ZToolButton *m_dropFrames;
    ZUILIB::ZToolButton *m_renderOptimize;
    QGroupBox *m_encodeGroup;
    QLineEdit *m_pushAddress;
    QButtonGroup *m_fpsGroup;
};
