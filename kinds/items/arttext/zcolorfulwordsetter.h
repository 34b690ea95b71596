#pragma once

#include <QMap>
#include <QTimer>
#include <QWidget>

#include "kinds/items/arttext/zcolorfulwordparam.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QTextEdit;
class ZGradientCreator;
class ZImageViewer;

namespace ColorfulWord {
class ZColorfulWord;
}
namespace ZUILIB {
class ZToolButton;
}

// The art-text settings panel: every setting of one art text in a control, played live in a
// private preview renderer; each change goes to the preview only, and the host reads the edited
// record with settings(). GUI thread only.
class ZV_EXPORT ZColorfulWordSetter : public QWidget
{
    Q_OBJECT

public:
    explicit ZColorfulWordSetter(const ColorfulWord::ZColorfulWordParam &settings, QWidget *parent = nullptr);
    ~ZColorfulWordSetter() override;

    // The preview's settings with every edit so far (the scroll strip and offset as it holds them).
    ColorfulWord::ZColorfulWordParam settings() const;
    // The preview renderer (what the viewer shows).
    ColorfulWord::ZColorfulWord *preview() const { return m_preview; }

    QTextEdit *textEdit() const { return m_inputText; }
    QSpinBox *widthBox() const { return m_width; }

    // Paints the gradient swatch; every event then goes on to the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The names of the dynamic properties that carry the fill chooser's colour and picture.
    static const char *colorProperty();
    static const char *pictureProperty();

private:
    void buildForm();
    QWidget *buildBasicSection();
    QWidget *buildFillSection();
    QWidget *buildOutlineSection();
    QWidget *buildShadowSection();
    QWidget *buildAnimationSection();
    QWidget *buildRightPane();
    void initBasic();
    void initFill();
    void initOutline();
    void initShadow();
    void initAnimation();
    void initContent();
    void initPreview();
    void showLineInfo();

    // Fill chooser steps.
    void onFillType(QAbstractButton *button, bool checked);
    void onColorProperty(const QVariant &value);
    void onPictureProperty(const QVariant &value);
    void applyGradient();
    void chooseTextureFile();
    QLinearGradient currentGradient(const QSize &size) const;

    ColorfulWord::ZColorfulWord *m_preview = nullptr;
    QTimer m_timer;
    QSize m_seenSize;

    QFontComboBox *m_font = nullptr;
    QComboBox *m_fontSize = nullptr;
    QDoubleSpinBox *m_fontSpace = nullptr;
    ZUILIB::ZToolButton *m_bold = nullptr;
    ZUILIB::ZToolButton *m_italic = nullptr;
    ZUILIB::ZToolButton *m_underline = nullptr;
    ZUILIB::ZToolButton *m_left = nullptr;
    ZUILIB::ZToolButton *m_center = nullptr;
    ZUILIB::ZToolButton *m_right = nullptr;
    ZUILIB::ZToolButton *m_backColor = nullptr;

    QButtonGroup *m_fillTypes = nullptr;
    QMap<QAbstractButton *, QWidget *> m_fillPanes;
    QWidget *m_purePane = nullptr;
    QWidget *m_imagePane = nullptr;
    QList<ZUILIB::ZToolButton *> m_swatches;
    QList<ZUILIB::ZToolButton *> m_textures;
    ZUILIB::ZToolButton *m_selfPure = nullptr;
    ZUILIB::ZToolButton *m_selfImage = nullptr;
    ZUILIB::ZToolButton *m_selectImage = nullptr;
    ZGradientCreator *m_gradientLine = nullptr;
    QSpinBox *m_gradientAngle = nullptr;
    QWidget *m_gradientResult = nullptr;
    ZUILIB::ZToolButton *m_typeButtons[4] = {};

    ZUILIB::ZToolButton *m_profixCheck = nullptr;
    QWidget *m_profixSet = nullptr;
    QSpinBox *m_profixLineWidth = nullptr;
    ZUILIB::ZToolButton *m_profixColor = nullptr;

    ZUILIB::ZToolButton *m_shadowCheck = nullptr;
    QWidget *m_shadowBody = nullptr;
    QSpinBox *m_offsetX = nullptr;
    QSpinBox *m_offsetY = nullptr;
    QDoubleSpinBox *m_shadowBlurry = nullptr;
    ZUILIB::ZToolButton *m_shadowColor = nullptr;

    QComboBox *m_switchAnimation = nullptr;
    QWidget *m_animationSet = nullptr;
    QWidget *m_scrollSet = nullptr;
    QDoubleSpinBox *m_switchTime = nullptr;
    QDoubleSpinBox *m_stayTime = nullptr;
    QSpinBox *m_speed = nullptr;
    QSpinBox *m_cohesion = nullptr;

    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QTextEdit *m_inputText = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_pageInfo = nullptr;
    ZImageViewer *m_showPane = nullptr;
};
