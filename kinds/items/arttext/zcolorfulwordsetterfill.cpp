// The fill section of the art-text settings panel: no fill, a solid colour, a gradient or a
// texture, applied to the preview's brush.
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zbuttoncolor.h"
#include "kinds/items/arttext/zcolorfulword.h"
#include "kinds/items/arttext/zcolorfulwordsetter.h"
#include "base/core/zpicturelimits.h"
#include "base/common/widgets/zgradientcreator.h"
#include "base/common/widgets/zpropertychangedeventfilter.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/common/widgets/zfiledialogs.h"

using ColorfulWord::ZColorfulWordParam;
using ZUILIB::ZToolButton;

namespace zcolorfulwordsetterfill {
const QString FillPictures = QStringLiteral(":/subtitledialog/Resources/subtitledialog/");

// The five built-in textures, loaded once.
const QList<QImage> &textures()
{
    static const QList<QImage> list = [] {
        QList<QImage> loaded;
        for (int i = 1; i <= 5; ++i)
            loaded << QImage(FillPictures + QStringLiteral("texture%1.png").arg(i));
        return loaded;
    }();
    return list;
}

const QImage &rim(bool checked)
{
    static const QImage off(FillPictures + QStringLiteral("btn_rim_dis_nor_hot_pre.png"));
    static const QImage on(FillPictures + QStringLiteral("btn_rimsel_dis_nor_hot_pre.png"));
    return checked ? on : off;
}

using InnerPainter = std::function<void(QPainter &, const QRect &)>;

// The rim look: the rim for the state over the button, then the inner painter 2 pixels inside.
void setRimLook(ZToolButton *button, InnerPainter inner)
{
    button->setCheckable(true);
    ZUILIB::setButtonPainter(button, [button, inner](QPainter &painter, int state) {
        const QRect whole = painter.viewport();
        ZUILIB::drawStateImage(painter, state, whole, rim(state & ZToolButton::Checked), ZUILIB::ImageDrawer());
        inner(painter, whole.adjusted(2, 2, -2, -2));
        Q_UNUSED(button)
    });
}

void setTextureButton(ZToolButton *button, const QImage &picture)
{
    button->setProperty(ZColorfulWordSetter::pictureProperty(), picture);
    setRimLook(button, [button](QPainter &painter, const QRect &inside) {
        const QImage shown = button->property(ZColorfulWordSetter::pictureProperty()).value<QImage>();
        if (!shown.isNull())
            painter.drawImage(inside, shown);
    });
}

ZToolButton *fixedButton(QWidget *parent, const QString &name, int width = 18, int height = 16)
{
    auto *button = new ZToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, height);
    return button;
}
} // namespace zcolorfulwordsetterfill

using namespace zcolorfulwordsetterfill;

const char *ZColorfulWordSetter::colorProperty()
{
    return "fillColor";
}

const char *ZColorfulWordSetter::pictureProperty()
{
    return "fillPicture";
}

QWidget *ZColorfulWordSetter::buildFillSection()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("fill_pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("填充设置"), pane));
    auto *line = new QWidget(pane);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color:rgb(153,153,153);"));
    header->addWidget(line, 1, Qt::AlignVCenter);
    layout->addLayout(header);

    auto *types = new QHBoxLayout;
    auto *typeLabel = new QLabel(tr("类型："), pane);
    typeLabel->setFixedSize(48, 22);
    types->addWidget(typeLabel);
    const char *names[4] = {"none_type", "pure_type", "gradient_type", "image_type"};
    const QString tips[4] = {tr("无填充"), tr("纯色填充"), tr("渐变填充"), tr("纹理填充")};
    const char *pictures[4][2] = {{"btn_nocolor_dis_nor_hot_pre.png", "btn_nocolorsel_dis_nor_hot_pre.png"},
                                  {"btn_solidcolor_dis_nor_hot_pre.png", "btn_solidcolorsel_dis_nor_hot_pre.png"},
                                  {"btn_gradientcolor_dis_nor_hot_pre.png", "btn_gradientcolorsel_dis_nor_hot_pre.png"},
                                  {"btn_veinscolor_dis_nor_hot_pre.png", "btn_veinscolorsel_dis_nor_hot_pre.png"}};
    for (int i = 0; i < 4; ++i) {
        m_typeButtons[i] = fixedButton(pane, QLatin1String(names[i]), 26, 22);
        types->addWidget(m_typeButtons[i]);
        m_typeButtons[i]->setToolTip(tips[i]);
        ZUILIB::setCheckedImageFiles(m_typeButtons[i], FillPictures + QLatin1String(pictures[i][0]),
                                     FillPictures + QLatin1String(pictures[i][1]));
        m_typeButtons[i]->setCheckable(true);
    }
    types->addStretch(1);
    layout->addLayout(types);

    auto pane67 = [pane](const char *name) {
        auto *each = new QWidget(pane);
        each->setObjectName(QLatin1String(name));
        each->setFixedHeight(67);
        return each;
    };
    QWidget *nonePane = pane67("none_pane");
    m_purePane = pane67("pure_pane");
    QWidget *gradientPane = pane67("gradient_pane");
    m_imagePane = pane67("imag_pane");

    auto *pureGrid = new QGridLayout(m_purePane);
    pureGrid->setContentsMargins(0, 0, 0, 0);
    pureGrid->addWidget(new QLabel(tr("预设："), m_purePane), 0, 0);
    auto *swatchRow = new QHBoxLayout;
    for (int i = 1; i <= 5; ++i) {
        ZToolButton *swatch = fixedButton(m_purePane, QStringLiteral("pure%1").arg(i));
        m_swatches << swatch;
        swatchRow->addWidget(swatch);
    }
    swatchRow->addStretch(1);
    pureGrid->addLayout(swatchRow, 0, 1);
    pureGrid->addWidget(new QLabel(tr("自定义："), m_purePane), 1, 0);
    m_selfPure = fixedButton(m_purePane, QStringLiteral("self_pure"));
    pureGrid->addWidget(m_selfPure, 1, 1, Qt::AlignLeft);

    auto *gradientGrid = new QGridLayout(gradientPane);
    gradientGrid->setContentsMargins(0, 0, 0, 0);
    m_gradientLine = new ZGradientCreator(gradientPane);
    m_gradientLine->setObjectName(QStringLiteral("gradient_line"));
    m_gradientLine->setFixedSize(160, 32);
    gradientGrid->addWidget(m_gradientLine, 0, 0, 1, 3, Qt::AlignLeft);
    gradientGrid->addWidget(new QLabel(tr("角度："), gradientPane), 1, 0);
    m_gradientAngle = new QSpinBox(gradientPane);
    m_gradientAngle->setObjectName(QStringLiteral("gradient_angle"));
    m_gradientAngle->setRange(0, 359);
    m_gradientAngle->setValue(0);
    m_gradientAngle->setFixedSize(64, 22);
    gradientGrid->addWidget(m_gradientAngle, 1, 1);
    m_gradientResult = new QWidget(gradientPane);
    m_gradientResult->setObjectName(QStringLiteral("gradient_result"));
    m_gradientResult->setFixedSize(18, 16);
    gradientGrid->addWidget(m_gradientResult, 1, 2, Qt::AlignLeft);

    auto *imageGrid = new QGridLayout(m_imagePane);
    imageGrid->setContentsMargins(0, 0, 0, 0);
    imageGrid->addWidget(new QLabel(tr("预设："), m_imagePane), 0, 0);
    auto *textureRow = new QHBoxLayout;
    for (int i = 1; i <= 5; ++i) {
        ZToolButton *texture = fixedButton(m_imagePane, QStringLiteral("image%1").arg(i));
        m_textures << texture;
        textureRow->addWidget(texture);
    }
    textureRow->addStretch(1);
    imageGrid->addLayout(textureRow, 0, 1);
    imageGrid->addWidget(new QLabel(tr("自定义："), m_imagePane), 1, 0);
    auto *customRow = new QHBoxLayout;
    m_selfImage = fixedButton(m_imagePane, QStringLiteral("self_image"));
    m_selectImage = fixedButton(m_imagePane, QStringLiteral("select_image"), 72, 22);
    m_selectImage->setText(tr("选择文件"));
    customRow->addWidget(m_selfImage);
    customRow->addWidget(m_selectImage);
    customRow->addStretch(1);
    imageGrid->addLayout(customRow, 1, 1);

    const QWidget *panes[4] = {nonePane, m_purePane, gradientPane, m_imagePane};
    for (int i = 0; i < 4; ++i) {
        m_fillPanes.insert(m_typeButtons[i], const_cast<QWidget *>(panes[i]));
        layout->addWidget(const_cast<QWidget *>(panes[i]));
    }
    return pane;
}

void ZColorfulWordSetter::initFill()
{
    // Types: the group, each button's pane, all hidden until one is checked
    m_fillTypes = new QButtonGroup(this);
    m_fillTypes->setExclusive(true);
    for (ZToolButton *button : m_typeButtons)
        m_fillTypes->addButton(button);
    for (QWidget *pane : qAsConst(m_fillPanes))
        pane->hide();
    connect(m_fillTypes, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &ZColorfulWordSetter::onFillType);

    // Solid colours
    const QColor presets[5] = {Qt::white, Qt::black, Qt::red, Qt::blue, Qt::green};
    auto *swatches = new QButtonGroup(this);
    swatches->setExclusive(true);
    for (int i = 0; i < m_swatches.size(); ++i) {
        ZToolButton *swatch = m_swatches.at(i);
        setRimLook(swatch, [swatch](QPainter &painter, const QRect &inside) {
            painter.fillRect(inside, ZUILIB::buttonColor(swatch));
        });
        swatch->setProperty("__color", presets[i]);
        swatches->addButton(swatch);
    }
    ZUILIB::setColorButton(m_selfPure, Qt::white);
    m_purePane->setProperty(colorProperty(), QColor(Qt::white));
    connect(swatches, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton *button, bool on) {
                if (on)
                    m_purePane->setProperty(colorProperty(), ZUILIB::buttonColor(static_cast<ZToolButton *>(button)));
            });
    connect(m_selfPure, &ZToolButton::colorChanged, this,
            [this](const QColor &color) { m_purePane->setProperty(colorProperty(), color); });
    m_purePane->installEventFilter(new ZPropertyChangedEventFilter(m_purePane, [this](QString name, QVariant value) {
        if (name == QLatin1String(colorProperty()))
            onColorProperty(value);
    }));

    // Gradient
    connect(m_gradientLine, &ZGradientCreator::changed, this, [this](QGradientStops) { applyGradient(); });
    connect(m_gradientAngle, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int) { applyGradient(); });
    m_gradientResult->installEventFilter(this);

    // Textures
    const ZColorfulWordParam param = m_preview->param();
    auto *textureGroup = new QButtonGroup(this);
    textureGroup->setExclusive(true);
    for (int i = 0; i < m_textures.size(); ++i) {
        setTextureButton(m_textures.at(i), textures().value(i));
        textureGroup->addButton(m_textures.at(i));
    }
    setTextureButton(m_selfImage, param.textureImage.isNull() ? textures().value(0) : param.textureImage);
    textureGroup->addButton(m_selfImage);
    connect(textureGroup, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton *button, bool on) {
                if (on)
                    m_imagePane->setProperty(pictureProperty(), button->property(pictureProperty()));
            });
    m_imagePane->installEventFilter(new ZPropertyChangedEventFilter(m_imagePane, [this](QString name, QVariant value) {
        if (name == QLatin1String(pictureProperty()))
            onPictureProperty(value);
    }));
    ZUILIB::setTextButtonStyle(m_selectImage);
    connect(m_selectImage, &QAbstractButton::clicked, this, &ZColorfulWordSetter::chooseTextureFile);

    // The type of the stored brush
    const QBrush brush = param.brush;
    if (brush.style() == Qt::SolidPattern && brush.color() == QColor(Qt::transparent)) {
        m_typeButtons[0]->setChecked(true);
    } else if (brush.style() == Qt::SolidPattern) {
        m_typeButtons[1]->setChecked(true);
        m_purePane->setProperty(colorProperty(), brush.color());
    } else if (brush.style() == Qt::LinearGradientPattern) {
        const auto *gradient = static_cast<const QLinearGradient *>(brush.gradient());
        m_gradientLine->setGradientStops(gradient->stops());
        {
            const QSignalBlocker quiet(m_gradientAngle);
            m_gradientAngle->setValue(ColorfulWord::ZColorfulWord::gradientAngle(gradient->start(), gradient->finalStop()));
        }
        m_typeButtons[2]->setChecked(true);
    } else if (brush.style() == Qt::TexturePattern) {
        m_typeButtons[3]->setChecked(true);
        m_imagePane->setProperty(pictureProperty(), brush.textureImage());
    }
}

QLinearGradient ZColorfulWordSetter::currentGradient(const QSize &size) const
{
    return ColorfulWord::ZColorfulWord::makeLinearGradient(QRect(QPoint(0, 0), size), m_gradientLine->gradientStops(),
                                                           m_gradientAngle->value());
}

void ZColorfulWordSetter::onFillType(QAbstractButton *button, bool checked)
{
    if (QWidget *pane = m_fillPanes.value(button))
        pane->setVisible(checked);
    if (!checked)
        return;
    QBrush brush = m_preview->param().brush;
    if (button == m_typeButtons[0]) {
        brush = QBrush(QColor(Qt::transparent), Qt::SolidPattern);
    } else if (button == m_typeButtons[1]) {
        brush = QBrush(m_purePane->property(colorProperty()).value<QColor>(), Qt::SolidPattern);
    } else if (button == m_typeButtons[2]) {
        brush = QBrush(currentGradient(m_preview->param().size));
        m_gradientResult->update();
    } else {
        brush = QBrush(m_selfImage->property(pictureProperty()).value<QImage>());
    }
    m_preview->setBrush(brush);
}

void ZColorfulWordSetter::onColorProperty(const QVariant &value)
{
    QBrush brush = m_preview->param().brush;
    brush.setColor(value.canConvert<QColor>() ? value.value<QColor>() : QColor());
    m_preview->setBrush(brush);
}

void ZColorfulWordSetter::onPictureProperty(const QVariant &value)
{
    QBrush brush = m_preview->param().brush;
    brush.setTextureImage(value.canConvert<QImage>() ? value.value<QImage>() : QImage());
    m_preview->setBrush(brush);
}

void ZColorfulWordSetter::applyGradient()
{
    m_preview->setBrush(QBrush(currentGradient(m_preview->param().size)));
    m_gradientResult->update();
}

void ZColorfulWordSetter::chooseTextureFile()
{
    const QString path = ZFileDialogs::openFileName(this, tr("获取纹理图片"), QString(), tr("Images (*.png *.xpm *.jpg)"));
    if (path.isEmpty())
        return;
    // Taken within the picture limits, so that the saved look reads back with its texture
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && !ZPictureLimits::fits(size))
        reader.setScaledSize(ZPictureLimits::fittedSize(size));
    const QImage picture = reader.read();
    m_selfImage->setProperty(pictureProperty(), picture);
    m_selfImage->update();
    m_imagePane->setProperty(pictureProperty(), picture);
    m_preview->setTextureImage(picture);
}

bool ZColorfulWordSetter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gradientResult && event->type() == QEvent::Paint) {
        QPainter painter(m_gradientResult);
        painter.fillRect(m_gradientResult->rect(), QBrush(currentGradient(m_gradientResult->size())));
    }
    return QWidget::eventFilter(watched, event);
}
