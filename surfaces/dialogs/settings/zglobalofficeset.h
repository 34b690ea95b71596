#pragma once

#include <QSize>
#include <QVariantMap>
#include <QWidget>

#include "base/core/zglobal.h"

class QComboBox;
class QFrame;
class QSpinBox;
namespace ZUILIB {
class ZToolButton;
}

// The "Office设置" settings page: the default PowerPoint output size (a standard size, a custom
// one or none), the animation capture technique, the animation start mode and page turning by
// the arrow keys. Shows the stored values; reports the changed ones. GUI thread only.
class ZV_EXPORT ZGlobalOfficeSet : public QWidget
{
    Q_OBJECT

public:
    explicit ZGlobalOfficeSet(QWidget *parent = nullptr);

    // Adds "PPTDefaultResolution", "PPTAnimationTechnology", "OfficeUltraTurning" and
    // "PPTImageMode" where the control differs from the store.
    void getChangedSettings(QVariantMap &settings);
    // The size the resolution controls stand for; -1 x -1 for "默认".
    QSize chosenSize() const;

    QComboBox *resolutionBox() const { return m_resolution; }
    QFrame *customFrame() const { return m_custom; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }
    QComboBox *animationBox() const { return m_animation; }
    ZUILIB::ZToolButton *showModeBox() const { return m_showMode; }
    ZUILIB::ZToolButton *arrowTurningBox() const { return m_arrowTurning; }

private:
    QComboBox *m_resolution;
    QFrame *m_custom;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QComboBox *m_animation;
    ZUILIB::ZToolButton *m_showMode;
    ZUILIB::ZToolButton *m_arrowTurning;
};
