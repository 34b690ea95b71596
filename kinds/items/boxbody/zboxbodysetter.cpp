#include "kinds/items/boxbody/zboxbodysetter.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/arttext/zcolorfulword.h"
#include "base/common/widgets/zgradientcreator.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
const char *const ColourStyle =
    "QPushButton::enabled{border:1px solid #939393;border-radius:2px;background:rgb(%1,%2,%3);}";
const char *const ListButtonStyle =
    "QPushButton::disabled{\nbackground:#2a2a2a; color:#d5d5d5; border-radius: 5px;\n}\n"
    "QPushButton::enabled{\nbackground:#257FED; color:white; border-radius: 5px;\n}\n";
const char *const SeparatorStyle = "background-color:rgb(153,153,153);";
// The swatch row's box holds a few; the list itself is kept whole
constexpr int MaxSwatches = 64;

QGradientStops defaultStops()
{
    return {{0.0, QColor(QStringLiteral("#ff5d79"))}, {1.0, QColor(QStringLiteral("#0fafef"))}};
}
} // namespace

struct ZBoxBodySetter::Form
{
    QSpinBox *width = nullptr, *height = nullptr, *rows = nullptr, *cols = nullptr;
    QComboBox *fillMode = nullptr, *serialMode = nullptr;
    QFrame *oddEvenRow = nullptr, *colourBarRow = nullptr, *gradientRow = nullptr;
    QPushButton *odd = nullptr, *even = nullptr;
    QWidget *swatches = nullptr;
    QHBoxLayout *swatchRow = nullptr;
    QPushButton *add = nullptr, *clear = nullptr;
    ZGradientCreator *gradient = nullptr;
    QSpinBox *angle = nullptr;
    QLabel *gradientResult = nullptr;
    ZUILIB::ZToolButton *enInner = nullptr, *enOuter = nullptr, *enDiagonal = nullptr, *enRing = nullptr;
    ZUILIB::ZToolButton *enSerial = nullptr, *enResolution = nullptr, *enNum = nullptr;
    QSpinBox *innerWidth = nullptr, *outerWidth = nullptr, *diagonalWidth = nullptr, *ringWidth = nullptr;
    QSpinBox *radius = nullptr;
    QSpinBox *serialFont = nullptr, *resoFont = nullptr, *numFont = nullptr;
    QPushButton *inner = nullptr, *outer = nullptr, *diagonal = nullptr, *ring = nullptr;
    QPushButton *serial = nullptr, *reso = nullptr, *num = nullptr;
    QWidget *view = nullptr;
};

namespace {
QFrame *row(QWidget *parent, const char *name, QVBoxLayout *column, int height, QHBoxLayout *&layout, int indent = 0)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFixedHeight(height);
    layout = new QHBoxLayout(frame);
    layout->setContentsMargins(indent, 0, 0, 0);
    layout->setSpacing(4);
    column->addWidget(frame);
    return frame;
}

QSpinBox *spin(QWidget *parent, const char *name, int low, int high, int width = 64)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    box->setFixedSize(width, 22);
    return box;
}

QPushButton *colourButton(QWidget *parent, const char *name)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(18, 18);
    return button;
}

ZUILIB::ZToolButton *checkButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(true);
    button->setFixedSize(110, 22);
    ZUILIB::setCheckBoxStyle(button);
    return button;
}

void header(QWidget *parent, const QString &text, QVBoxLayout *column)
{
    auto *box = new QWidget(parent);
    box->setMinimumHeight(24);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text, box));
    auto *line = new QFrame(box);
    line->setFixedSize(240, 1);
    line->setStyleSheet(QLatin1String(SeparatorStyle));
    layout->addWidget(line);
    layout->addStretch();
    column->addWidget(box);
}
} // namespace

ZBoxBodySetter::ZBoxBodySetter(QWidget *parent)
    : QWidget(parent), m_info(std::make_shared<st_BoxBodyMediaStru>()), m_form(new Form)
{
    setObjectName(QStringLiteral("ZBoxBodySetter"));
    setWindowTitle(tr("ZBoxBodySetter"));
    buildForm();
    connectControls();
    m_form->gradientResult->installEventFilter(this);
    m_form->view->installEventFilter(this);
    // The keys start at the picture's width
    m_form->width->setFocus();
    resize(1192, 675);
}

ZBoxBodySetter::~ZBoxBodySetter()
{
    delete m_form;
}

void ZBoxBodySetter::buildForm()
{
    Form &f = *m_form;
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(23);
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("widget"));
    left->setFixedWidth(305);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(13);
    outer->addWidget(left);
    auto *previewFrame = new QFrame(this);
    previewFrame->setObjectName(QStringLiteral("frame_3"));
    auto *previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    f.view = new QWidget(previewFrame);
    f.view->setObjectName(QStringLiteral("viewWidget"));
    f.view->setMinimumSize(824, 620);
    f.view->setMaximumSize(10000, 10000);
    f.view->setAttribute(Qt::WA_StyledBackground);
    f.view->setStyleSheet(QStringLiteral("background-color: rgb(42, 42, 43);"));
    previewLayout->addWidget(f.view);
    outer->addWidget(previewFrame, 1);

    QHBoxLayout *r = nullptr;
    header(left, tr("基础设置"), column);
    QFrame *frame = row(left, "frame", column, 30, r);
    r->addWidget(new QLabel(tr("分辨率："), frame));
    r->addWidget(new QLabel(tr("宽："), frame));
    r->addWidget(f.width = spin(frame, "spinBox_width", 100, 15360));
    r->addWidget(new QLabel(tr("高："), frame));
    r->addWidget(f.height = spin(frame, "spinBox_Height", 100, 15360));
    r->addStretch();
    frame = row(left, "frame_2", column, 30, r);
    r->addWidget(new QLabel(tr("箱体数："), frame));
    r->addWidget(new QLabel(tr("行："), frame));
    r->addWidget(f.rows = spin(frame, "spinBox_Row", 1, 100));
    r->addWidget(new QLabel(tr("列："), frame));
    r->addWidget(f.cols = spin(frame, "spinBox_Clo", 1, 100));
    r->addStretch();

    header(left, tr("填充设置"), column);
    frame = row(left, "frame_4", column, 30, r);
    r->addWidget(new QLabel(tr("模式："), frame));
    f.fillMode = new QComboBox(frame);
    f.fillMode->setObjectName(QStringLiteral("com_FillMode"));
    f.fillMode->setFixedSize(88, 22);
    f.fillMode->addItems({tr("奇偶"), tr("色条"), tr("渐变")});
    r->addWidget(f.fillMode);
    r->addStretch();

    f.oddEvenRow = row(left, "frame_oddEven", column, 35, r);
    r->addWidget(new QLabel(tr("奇数："), f.oddEvenRow));
    r->addWidget(f.odd = colourButton(f.oddEvenRow, "color_odd"));
    r->addWidget(new QLabel(tr("偶数："), f.oddEvenRow));
    r->addWidget(f.even = colourButton(f.oddEvenRow, "color_even"));
    r->addStretch();

    f.colourBarRow = row(left, "frame_ColorBar", column, 35, r);
    r->addWidget(new QLabel(tr("颜色："), f.colourBarRow));
    auto *swatchBox = new QFrame(f.colourBarRow);
    swatchBox->setFixedSize(140, 22);
    swatchBox->setStyleSheet(QStringLiteral("QFrame{border:1px solid #939393;border-radius:2px;}"));
    auto *swatchBoxLayout = new QHBoxLayout(swatchBox);
    swatchBoxLayout->setContentsMargins(1, 1, 1, 1);
    f.swatches = new QWidget(swatchBox);
    f.swatches->setObjectName(QStringLiteral("widget_Color"));
    f.swatchRow = new QHBoxLayout(f.swatches);
    f.swatchRow->setContentsMargins(0, 0, 0, 0);
    f.swatchRow->setSpacing(2);
    f.swatchRow->addStretch();
    swatchBoxLayout->addWidget(f.swatches);
    r->addWidget(swatchBox);
    f.add = new QPushButton(tr("添加"), f.colourBarRow);
    f.add->setObjectName(QStringLiteral("btn_Add"));
    f.clear = new QPushButton(tr("清空"), f.colourBarRow);
    f.clear->setObjectName(QStringLiteral("btn_Clear"));
    for (QPushButton *button : {f.add, f.clear}) {
        button->setFixedSize(40, 22);
        button->setStyleSheet(QLatin1String(ListButtonStyle));
        r->addWidget(button);
    }
    r->addStretch();

    f.gradientRow = new QFrame(left);
    f.gradientRow->setObjectName(QStringLiteral("frame_gradient"));
    auto *gradientColumn = new QVBoxLayout(f.gradientRow);
    gradientColumn->setContentsMargins(0, 0, 0, 0);
    f.gradient = new ZGradientCreator(f.gradientRow);
    f.gradient->setObjectName(QStringLiteral("gradient_line"));
    gradientColumn->addWidget(f.gradient);
    auto *angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(tr("角度："), f.gradientRow));
    angleRow->addWidget(f.angle = spin(f.gradientRow, "gradient_angle", 0, 359));
    f.gradientResult = new QLabel(f.gradientRow);
    f.gradientResult->setObjectName(QStringLiteral("gradient_result"));
    f.gradientResult->setFixedSize(18, 16);
    angleRow->addWidget(f.gradientResult);
    angleRow->addStretch();
    gradientColumn->addLayout(angleRow);
    column->addWidget(f.gradientRow);

    const auto lineRow = [&](const char *name, const char *check, const QString &text, const char *width,
                             const char *colour, ZUILIB::ZToolButton *&enable, QSpinBox *&spinBox, QPushButton *&button) {
        QFrame *line = row(left, name, column, 30, r);
        r->addWidget(enable = checkButton(line, check, text));
        r->addWidget(new QLabel(tr("线宽："), line));
        r->addWidget(spinBox = spin(line, width, 1, 99, 50));
        r->addWidget(new QLabel(tr("颜色："), line));
        r->addWidget(button = colourButton(line, colour));
        r->addStretch();
    };
    lineRow("frame_5", "btn_EnInner", tr("内框线"), "spinWidth_Inner", "color_inner", f.enInner, f.innerWidth, f.inner);
    lineRow("frame_6", "btn_EnOuter", tr("外框线"), "spinWidth_Outer", "color_outer", f.enOuter, f.outerWidth, f.outer);
    lineRow("frame_8", "btn_EnDiagonal", tr("对角线"), "spinWidth_Diagonal", "color_diagonal", f.enDiagonal,
            f.diagonalWidth, f.diagonal);
    lineRow("frame_9", "btn_EnRing", tr("圆环"), "spinWidth_Ring", "color_Ring", f.enRing, f.ringWidth, f.ring);
    frame = row(left, "frame_13", column, 30, r, 120);
    r->addWidget(new QLabel(tr("半径："), frame));
    r->addWidget(f.radius = spin(frame, "spinWidth_Rucial", 1, 99, 64));
    r->addStretch();

    frame = row(left, "frame_10", column, 30, r);
    r->addWidget(f.enSerial = checkButton(frame, "btn_EnSerial", tr("序号")));
    r->addWidget(new QLabel(tr("模式："), frame));
    f.serialMode = new QComboBox(frame);
    f.serialMode->setObjectName(QStringLiteral("com_SerialMode"));
    f.serialMode->setFixedSize(64, 22);
    f.serialMode->addItems({tr("字母"), tr("数字")});
    r->addWidget(f.serialMode);
    r->addWidget(new QLabel(tr("颜色："), frame));
    r->addWidget(f.serial = colourButton(frame, "color_Serial"));
    r->addStretch();
    frame = row(left, "frame_14", column, 30, r, 120);
    r->addWidget(new QLabel(tr("字号："), frame));
    r->addWidget(f.serialFont = spin(frame, "spinFont_Serial", 1, 99, 64));
    r->addStretch();

    const auto captionRow = [&](const char *name, const char *check, const QString &text, const char *font,
                                const char *colour, ZUILIB::ZToolButton *&enable, QSpinBox *&spinBox,
                                QPushButton *&button) {
        QFrame *line = row(left, name, column, 30, r);
        r->addWidget(enable = checkButton(line, check, text));
        r->addWidget(new QLabel(tr("字号："), line));
        r->addWidget(spinBox = spin(line, font, 1, 99, 50));
        r->addWidget(new QLabel(tr("颜色："), line));
        r->addWidget(button = colourButton(line, colour));
        r->addStretch();
    };
    captionRow("frame_11", "btn_EnResolution", tr("分辨率显示"), "spinFont_Resol", "color_Resolution", f.enResolution,
               f.resoFont, f.reso);
    captionRow("frame_12", "btn_EnNum", tr("箱体数显示"), "spinFont_Num", "color_BodyNum", f.enNum, f.numFont, f.num);
    column->addStretch();
}

void ZBoxBodySetter::connectControls()
{
    Form &f = *m_form;
    st_BoxBodyMediaStru *info = m_info.get();
    const auto intField = [this](QSpinBox *box, int st_BoxBodyMediaStru::*field) {
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, field](int value) {
            m_info.get()->*field = value;
            changed();
        });
    };
    connect(f.width, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, info](int value) {
        info->boxWidth = value;
        updateRadiusRange();
        changed();
    });
    connect(f.height, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, info](int value) {
        info->boxHeight = value;
        updateRadiusRange();
        changed();
    });
    intField(f.rows, &st_BoxBodyMediaStru::boxRow);
    intField(f.cols, &st_BoxBodyMediaStru::boxCol);
    intField(f.innerWidth, &st_BoxBodyMediaStru::innerWidth);
    intField(f.outerWidth, &st_BoxBodyMediaStru::outerWidth);
    intField(f.diagonalWidth, &st_BoxBodyMediaStru::diagonalWidth);
    intField(f.ringWidth, &st_BoxBodyMediaStru::ringWidth);
    intField(f.radius, &st_BoxBodyMediaStru::ringRadius);
    intField(f.serialFont, &st_BoxBodyMediaStru::serialFontSize);
    intField(f.resoFont, &st_BoxBodyMediaStru::resoFontSize);
    intField(f.numFont, &st_BoxBodyMediaStru::numFontSize);
    connect(f.fillMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, info](int index) {
        showFillRows(index);
        info->fillMode = index;
        changed();
    });
    connect(f.serialMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, info](int index) {
        info->serialMode = index;
        changed();
    });
    const QList<QPair<ZUILIB::ZToolButton *, bool st_BoxBodyMediaStru::*>> flags{
        {f.enInner, &st_BoxBodyMediaStru::enInnerLine}, {f.enOuter, &st_BoxBodyMediaStru::enOuterLine},
        {f.enDiagonal, &st_BoxBodyMediaStru::enDiagonal}, {f.enRing, &st_BoxBodyMediaStru::enRing},
        {f.enSerial, &st_BoxBodyMediaStru::enSerial},     {f.enResolution, &st_BoxBodyMediaStru::enResolution},
        {f.enNum, &st_BoxBodyMediaStru::enBodyNum}};
    for (const auto &flag : flags) {
        auto field = flag.second;
        connect(flag.first, &QAbstractButton::clicked, this, [this, info, field](bool checked) {
            info->*field = checked;
            changed();
        });
    }
    const QList<QPair<QPushButton *, QColor st_BoxBodyMediaStru::*>> colours{
        {f.inner, &st_BoxBodyMediaStru::innerColor},   {f.outer, &st_BoxBodyMediaStru::outerColor},
        {f.diagonal, &st_BoxBodyMediaStru::diagonalColor}, {f.ring, &st_BoxBodyMediaStru::ringColor},
        {f.serial, &st_BoxBodyMediaStru::serialColor}, {f.reso, &st_BoxBodyMediaStru::resoColor},
        {f.num, &st_BoxBodyMediaStru::numColor},       {f.odd, &st_BoxBodyMediaStru::oddColor},
        {f.even, &st_BoxBodyMediaStru::evenColor}};
    for (const auto &colour : colours) {
        QPushButton *button = colour.first;
        auto field = colour.second;
        connect(button, &QPushButton::clicked, this, [this, button, field] { pickInto(button, field); });
    }
    connect(f.gradient, &ZGradientCreator::changed, this, [this] {
        rebuildBrush();
        m_form->gradientResult->update();
        changed();
    });
    connect(f.angle, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] {
        rebuildBrush();
        m_form->gradientResult->update();
        changed();
    });
    connect(f.add, &QPushButton::clicked, this, [this, info] {
        const QColor colour = pickColour();
        if (colour.isValid()) {
            addSwatch(colour);
            info->colorBar += QLatin1Char(',') + colour.name();
        }
        changed();
    });
    connect(f.clear, &QPushButton::clicked, this, [this, info] {
        clearSwatches();
        info->colorBar.clear();
        changed();
    });
}

void ZBoxBodySetter::setInfo(const st_BoxBodyMediaStru &source)
{
    Form &f = *m_form;
    *m_info = source;
    const st_BoxBodyMediaStru loaded = source;
    updateRadiusRange();
    showFillRows(loaded.fillMode);
    f.fillMode->setCurrentIndex(loaded.fillMode);
    f.serialMode->setCurrentIndex(loaded.serialMode);
    f.width->setValue(loaded.boxWidth);
    f.height->setValue(loaded.boxHeight);
    f.rows->setValue(loaded.boxRow);
    f.cols->setValue(loaded.boxCol);
    f.diagonalWidth->setValue(loaded.diagonalWidth);
    f.innerWidth->setValue(loaded.innerWidth);
    f.outerWidth->setValue(loaded.outerWidth);
    f.ringWidth->setValue(loaded.ringWidth);
    f.radius->setValue(loaded.ringRadius);
    f.numFont->setValue(loaded.numFontSize);
    f.serialFont->setValue(loaded.serialFontSize);
    f.resoFont->setValue(loaded.resoFontSize);
    showColour(f.inner, loaded.innerColor);
    showColour(f.outer, loaded.outerColor);
    showColour(f.diagonal, loaded.diagonalColor);
    showColour(f.ring, loaded.ringColor);
    showColour(f.serial, loaded.serialColor);
    showColour(f.reso, loaded.resoColor);
    showColour(f.num, loaded.numColor);
    showColour(f.odd, loaded.oddColor);
    showColour(f.even, loaded.evenColor);
    f.enInner->setChecked(loaded.enInnerLine);
    f.enOuter->setChecked(loaded.enOuterLine);
    f.enDiagonal->setChecked(loaded.enDiagonal);
    f.enRing->setChecked(loaded.enRing);
    f.enSerial->setChecked(loaded.enSerial);
    f.enResolution->setChecked(loaded.enResolution);
    f.enNum->setChecked(loaded.enBodyNum);
    clearSwatches();
    for (const QString &name : loaded.colorBar.split(QLatin1Char(','))) {
        const QColor colour(name);
        if (!name.isEmpty() && colour.isValid())
            addSwatch(colour);
    }
    // A brush without a linear gradient loads the default two stops at 0 degrees
    const QGradient *gradient = loaded.brush.gradient();
    if (gradient && gradient->type() == QGradient::LinearGradient) {
        const auto *linear = static_cast<const QLinearGradient *>(gradient);
        f.gradient->setGradientStops(linear->stops());
        f.angle->setValue(ColorfulWord::ZColorfulWord::gradientAngle(linear->start(), linear->finalStop()));
    } else {
        f.gradient->setGradientStops(defaultStops());
        f.angle->setValue(0);
    }
    changed();
}

QRect ZBoxBodySetter::targetRect(const QSize &preview, int boxWidth, int boxHeight)
{
    const int aw = preview.width() - 20;
    const int ah = preview.height() - 20;
    const int cx = preview.width() / 2;
    const int cy = preview.height() / 2;
    if (boxWidth <= aw && boxHeight <= ah)
        return QRect(cx - boxWidth / 2, cy - boxHeight / 2, boxWidth, boxHeight);
    if (aw <= 0 || ah <= 0)
        return QRect();
    const double sx = double(boxWidth) / aw;
    const double sy = double(boxHeight) / ah;
    int width = aw, height = ah;
    if (sx >= sy)
        height = int(boxHeight / sx);
    else
        width = int(boxWidth / sy);
    return QRect(cx - width / 2, cy - height / 2, width, height);
}

void ZBoxBodySetter::showFillRows(int mode)
{
    m_form->oddEvenRow->setVisible(mode == 0);
    m_form->colourBarRow->setVisible(mode == 1);
    m_form->gradientRow->setVisible(mode == 2);
}

void ZBoxBodySetter::updateRadiusRange()
{
    const int limit = std::max(1, std::max(m_info->boxWidth, m_info->boxHeight) / 2);
    m_form->radius->setRange(1, limit);
    // The spin box clamped the value: its reaction wrote it; a radius beyond the limit still is
    if (m_info->ringRadius > limit)
        m_info->ringRadius = limit;
}

void ZBoxBodySetter::rebuildBrush()
{
    m_info->brush = QBrush(ColorfulWord::ZColorfulWord::makeLinearGradient(QRect(0, 0, m_info->boxWidth, m_info->boxHeight),
                                                            m_form->gradient->gradientStops(), m_form->angle->value()));
}

void ZBoxBodySetter::changed()
{
    m_previewStale = true;
    m_form->view->update();
}

QColor ZBoxBodySetter::pickColour()
{
    ZUILIB::ZSubColorDialog dialog(this);
    dialog.setColor(Qt::white);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

void ZBoxBodySetter::pickInto(QPushButton *button, QColor st_BoxBodyMediaStru::*field)
{
    const QColor colour = pickColour();
    if (!colour.isValid())
        return;
    showColour(button, colour);
    m_info.get()->*field = colour;
    changed();
}

void ZBoxBodySetter::showColour(QPushButton *button, const QColor &colour)
{
    button->setStyleSheet(
        QString::fromLatin1(ColourStyle).arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

void ZBoxBodySetter::addSwatch(const QColor &colour)
{
    if (m_form->swatches->findChildren<QPushButton *>().size() >= MaxSwatches)
        return;
    auto *swatch = new QPushButton(m_form->swatches);
    swatch->setFixedSize(20, 20);
    swatch->setFocusPolicy(Qt::NoFocus);
    showColour(swatch, colour);
    // Before the closing stretch
    m_form->swatchRow->insertWidget(m_form->swatchRow->count() - 1, swatch);
}

void ZBoxBodySetter::clearSwatches()
{
    for (QPushButton *swatch : m_form->swatches->findChildren<QPushButton *>())
        delete swatch;
}

void ZBoxBodySetter::paintPreview()
{
    QWidget *view = m_form->view;
    const st_BoxBodyMediaStru &info = *m_info;
    const QRect target = targetRect(view->size(), info.boxWidth, info.boxHeight);
    m_previewRect = target;
    if (target.isEmpty())
        return;
    // Drawn once per change, at the size it is shown in
    if (m_previewStale || m_preview.size() != target.size()) {
        m_preview = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        m_preview.fill(Qt::transparent);
        QPainter picture(&m_preview);
        picture.scale(double(target.width()) / info.boxWidth, double(target.height()) / info.boxHeight);
        ZBoxBodyMediaItem::paintBoxBody(picture, info);
        m_previewStale = false;
    }
    QPainter painter(view);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.drawImage(target, m_preview);
    painter.restore();
}

bool ZBoxBodySetter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == m_form->view) {
            paintPreview();
            return true;
        }
        if (watched == m_form->gradientResult) {
            QPainter painter(m_form->gradientResult);
            const QRect own(0, 0, m_form->gradientResult->width(), m_form->gradientResult->height());
            painter.fillRect(painter.viewport(), ColorfulWord::ZColorfulWord::makeLinearGradient(own, m_form->gradient->gradientStops(),
                                                                                   m_form->angle->value()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
