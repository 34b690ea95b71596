#include "kinds/items/arttext/zcolorfulwordsetter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zbuttoncolor.h"
#include "kinds/items/arttext/zcolorfulword.h"
#include "base/common/widgets/zimageviewer.h"
#include "kinds/items/arttext/zswitchanimations.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/common/widgets/ztoolbuttonadptivewidth.h"
#include "base/toolkit/widgets/ztextfocus.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

using ColorfulWord::ZColorfulWordParam;
using ZUILIB::ZToolButton;

namespace zcolorfulwordsetter {
const QString Pictures = QStringLiteral(":/subtitledialog/Resources/subtitledialog/");

// The 40 × 40 checkerboard under the preview, made once.
const QImage &checkerboard()
{
    static const QImage board = [] {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(0, 0, 20, 20, QColor(71, 71, 71));
        painter.fillRect(20, 20, 20, 20, QColor(71, 71, 71));
        painter.fillRect(0, 20, 20, 20, QColor(153, 153, 153));
        painter.fillRect(20, 0, 20, 20, QColor(153, 153, 153));
        return image;
    }();
    return board;
}

QWidget *headerLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color:rgb(153,153,153);"));
    return line;
}

// A header row: the caption widget, then the 1-pixel line.
QHBoxLayout *headerRow(QWidget *caption, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption);
    row->addWidget(headerLine(parent), 1, Qt::AlignVCenter);
    return row;
}

template <class Box>
Box *sized(Box *box, const char *name, int width = 64, int height = 22)
{
    box->setObjectName(QLatin1String(name));
    box->setFixedSize(width, height);
    return box;
}

ZToolButton *toggle(QWidget *parent, const char *name, const QString &tip, const QString &text, const char *off,
                    const char *on)
{
    auto *button = sized(new ZToolButton(parent), name, 26, 22);
    button->setToolTip(tip);
    button->setText(text);
    ZUILIB::setCheckedImageFiles(button, Pictures + QLatin1String(off), Pictures + QLatin1String(on));
    button->setCheckable(true);
    return button;
}

ZToolButton *checkHeader(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(true);
    ZUILIB::setCheckBoxStyle(button);
    button->installEventFilter(new ZToolButtonAdptiveWidth(button, 20));
    return button;
}
} // namespace zcolorfulwordsetter

using namespace zcolorfulwordsetter;

ZColorfulWordSetter::ZColorfulWordSetter(const ZColorfulWordParam &settings, QWidget *parent)
    : QWidget(parent), m_preview(new ColorfulWord::ZColorfulWord(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZColorfulWordSetter"));
    m_preview->setParam(settings);
    buildForm();
    initBasic();
    initFill();
    initOutline();
    initShadow();
    initAnimation();
    initContent();
    connect(m_preview, &ColorfulWord::ZColorfulWord::lineChanged, this, [this](QTextLine) { showLineInfo(); });
    showLineInfo();
    initPreview();
    resize(width(), 600);
    m_preview->play();
}

ZColorfulWordSetter::~ZColorfulWordSetter()
{
    m_timer.stop();
}

ZColorfulWordParam ZColorfulWordSetter::settings() const
{
    return m_preview->param();
}

void ZColorfulWordSetter::buildForm()
{
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(11, 11, 11, 11);
    columns->setSpacing(15);
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("left_pane"));
    left->setFixedWidth(320);
    auto *sections = new QVBoxLayout(left);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(24);
    sections->addWidget(buildBasicSection());
    sections->addWidget(buildFillSection());
    sections->addWidget(buildOutlineSection());
    sections->addWidget(buildShadowSection());
    sections->addWidget(buildAnimationSection());
    sections->addStretch(1);
    columns->addWidget(left);
    columns->addWidget(buildRightPane(), 1);
}

QWidget *ZColorfulWordSetter::buildBasicSection()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("basic_pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(headerRow(new QLabel(tr("基础设置"), pane), pane));
    auto *fontRow = new QHBoxLayout;
    m_font = sized(new QFontComboBox(pane), "font", 106);
    m_fontSize = sized(new QComboBox(pane), "fontsize");
    m_fontSize->setEditable(true);
    m_fontSize->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                          QStringLiteral("70"), QStringLiteral("100")});
    auto *validator = new QIntValidator(m_fontSize);
    validator->setBottom(1);
    m_fontSize->setValidator(validator);
    for (QComboBox *box : {static_cast<QComboBox *>(m_font), m_fontSize}) {
        if (box->lineEdit())
            box->lineEdit()->setTextMargins(3, 0, 0, 0);
    }
    m_fontSpace = sized(new QDoubleSpinBox(pane), "fontspace");
    m_fontSpace->setRange(0, 100.0);
    m_fontSpace->setDecimals(1);
    m_fontSpace->setSingleStep(0.1);
    m_fontSpace->setSuffix(tr("倍"));
    fontRow->addWidget(m_font);
    fontRow->addWidget(m_fontSize);
    fontRow->addWidget(new QLabel(tr("间距："), pane));
    fontRow->addWidget(m_fontSpace);
    fontRow->addStretch(1);
    layout->addLayout(fontRow);
    auto *buttons = new QHBoxLayout;
    m_bold = toggle(pane, "bold", tr("加粗"), QStringLiteral("B"), "btn_wenzijiacu_dis_nor_hot_pre.png",
                    "btn_selwenzijiacu_dis_nor_hot_pre.png");
    m_italic = toggle(pane, "italic", tr("斜体"), QStringLiteral("I"), "btn_wenzixieti_dis_nor_hot_pre.png",
                      "btn_selwenzixieti_dis_nor_hot_pre.png");
    m_underline = toggle(pane, "underline", tr("下划线"), QStringLiteral("U"),
                         "btn_wenzixiahuaxian_dis_nor_hot_pre.png", "btn_selwenzixiahuaxian_dis_nor_hot_pre.png");
    m_left = toggle(pane, "left", tr("居左对齐"), QStringLiteral("L"), "btn_wenzizuoduiqi_dis_nor_hot_pre.png",
                    "btn_selwenzizuoduiqi_dis_nor_hot_pre.png");
    m_center = toggle(pane, "center", tr("居中对齐"), QStringLiteral("C"), "btn_wenzijuzhong_dis_nor_hot_pre.png",
                      "btn_selwenzijuzhong_dis_nor_hot_pre.png");
    m_right = toggle(pane, "right", tr("居右对齐"), QStringLiteral("R"), "btn_wenziyouduiqi_dis_nor_hot_pre.png",
                     "btn_selwenziyouduiqi_dis_nor_hot_pre.png");
    for (ZToolButton *button : {m_bold, m_italic, m_underline, m_left, m_center, m_right})
        buttons->addWidget(button);
    buttons->addWidget(new QLabel(tr("背景："), pane));
    m_backColor = sized(new ZToolButton(pane), "back_color", 26, 22);
    buttons->addWidget(m_backColor);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return pane;
}

QWidget *ZColorfulWordSetter::buildOutlineSection()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("profix_pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_profixCheck = checkHeader(pane, "profix_check_button", tr("轮廓"));
    layout->addLayout(headerRow(m_profixCheck, pane));
    m_profixSet = new QWidget(pane);
    m_profixSet->setObjectName(QStringLiteral("profix_set"));
    auto *row = new QHBoxLayout(m_profixSet);
    row->setContentsMargins(0, 0, 0, 0);
    m_profixLineWidth = sized(new QSpinBox(m_profixSet), "profix_line_width");
    m_profixLineWidth->setRange(0, 99);
    m_profixColor = sized(new ZToolButton(m_profixSet), "profix_color", 26, 22);
    row->addWidget(new QLabel(tr("线宽："), m_profixSet));
    row->addWidget(m_profixLineWidth);
    row->addWidget(new QLabel(tr("颜色："), m_profixSet));
    row->addWidget(m_profixColor);
    row->addStretch(1);
    layout->addWidget(m_profixSet);
    return pane;
}

QWidget *ZColorfulWordSetter::buildShadowSection()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("shadow_pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shadowCheck = checkHeader(pane, "shadow_check_button", tr("阴影"));
    layout->addLayout(headerRow(m_shadowCheck, pane));
    m_shadowBody = new QWidget(pane);
    m_shadowBody->setObjectName(QStringLiteral("shadow_body"));
    auto *grid = new QGridLayout(m_shadowBody);
    grid->setContentsMargins(0, 0, 0, 0);
    m_offsetX = sized(new QSpinBox(m_shadowBody), "offset_x");
    m_offsetY = sized(new QSpinBox(m_shadowBody), "offset_y");
    for (QSpinBox *box : {m_offsetX, m_offsetY})
        box->setRange(-200, 200);
    m_shadowBlurry = sized(new QDoubleSpinBox(m_shadowBody), "shadow_blurry");
    m_shadowBlurry->setRange(0, 99.99);
    m_shadowBlurry->setDecimals(2);
    m_shadowBlurry->setSingleStep(1);
    m_shadowColor = sized(new ZToolButton(m_shadowBody), "shadow_color", 26, 22);
    grid->addWidget(new QLabel(tr("X："), m_shadowBody), 0, 0);
    grid->addWidget(m_offsetX, 0, 1);
    grid->addWidget(new QLabel(tr("Y："), m_shadowBody), 0, 2);
    grid->addWidget(m_offsetY, 0, 3);
    grid->addWidget(new QLabel(tr("颜色："), m_shadowBody), 1, 0);
    grid->addWidget(m_shadowColor, 1, 1);
    grid->addWidget(new QLabel(tr("模糊："), m_shadowBody), 1, 2);
    grid->addWidget(m_shadowBlurry, 1, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(m_shadowBody);
    return pane;
}

QWidget *ZColorfulWordSetter::buildAnimationSection()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("animation_pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(headerRow(new QLabel(tr("动画"), pane), pane));
    auto *choice = new QHBoxLayout;
    m_switchAnimation = sized(new QComboBox(pane), "switch_animation", 160);
    m_switchAnimation->addItem(tr("随机"));
    m_switchAnimation->addItem(tr("水平滚动"));
    ColorfulWord::registerSwitchAnimations();
    for (const ColorfulWord::ZSwitchAnimationEntry &entry : ColorfulWord::switchAnimations())
        m_switchAnimation->addItem(entry.name);
    choice->addWidget(new QLabel(tr("转场动画："), pane));
    choice->addWidget(m_switchAnimation);
    choice->addStretch(1);
    layout->addLayout(choice);

    m_animationSet = new QWidget(pane);
    m_animationSet->setObjectName(QStringLiteral("animation_set"));
    auto *times = new QHBoxLayout(m_animationSet);
    times->setContentsMargins(0, 0, 0, 0);
    m_switchTime = sized(new QDoubleSpinBox(m_animationSet), "switch_time");
    m_switchTime->setRange(0.1, 10);
    m_stayTime = sized(new QDoubleSpinBox(m_animationSet), "stay_time");
    m_stayTime->setRange(0, 30);
    for (QDoubleSpinBox *box : {m_switchTime, m_stayTime}) {
        box->setDecimals(1);
        box->setSingleStep(1);
        box->setSuffix(tr("秒"));
    }
    times->addWidget(new QLabel(tr("转场时长："), m_animationSet));
    times->addWidget(m_switchTime);
    times->addWidget(new QLabel(tr("停留时长："), m_animationSet));
    times->addWidget(m_stayTime);
    times->addStretch(1);
    layout->addWidget(m_animationSet);

    m_scrollSet = new QWidget(pane);
    m_scrollSet->setObjectName(QStringLiteral("scroll_set"));
    auto *scrolling = new QHBoxLayout(m_scrollSet);
    scrolling->setContentsMargins(0, 0, 0, 0);
    m_speed = sized(new QSpinBox(m_scrollSet), "speed");
    m_speed->setRange(0, 100);
    m_cohesion = sized(new QSpinBox(m_scrollSet), "cohesion");
    m_cohesion->setRange(0, 8192);
    for (QSpinBox *box : {m_speed, m_cohesion})
        box->setSuffix(tr("像素"));
    scrolling->addWidget(new QLabel(tr("速度："), m_scrollSet));
    scrolling->addWidget(m_speed);
    scrolling->addWidget(new QLabel(tr("衔接："), m_scrollSet));
    scrolling->addWidget(m_cohesion);
    scrolling->addStretch(1);
    layout->addWidget(m_scrollSet);
    return pane;
}

QWidget *ZColorfulWordSetter::buildRightPane()
{
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("right_pane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QWidget(pane);
    top->setObjectName(QStringLiteral("right_top"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("内容"), top));
    header->addStretch(1);
    header->addWidget(new QLabel(tr("显示区域："), top));
    m_width = sized(new QSpinBox(top), "width");
    m_height = sized(new QSpinBox(top), "height");
    m_width->setRange(1, 3840);
    m_height->setRange(1, 2160);
    header->addWidget(new QLabel(tr("W："), top));
    header->addWidget(m_width);
    header->addWidget(new QLabel(tr("H："), top));
    header->addWidget(m_height);
    topLayout->addLayout(header);
    m_inputText = new QTextEdit(top);
    m_inputText->setObjectName(QStringLiteral("input_text"));
    m_inputText->setAcceptRichText(false);
    m_inputText->setFont(QFont(QStringLiteral("微软雅黑"), 14));
    m_inputText->setStyleSheet(
        QStringLiteral("QTextEdit{\ncolor: rgb(255, 255, 255);\nbackground-color: #2a2a2b;\n}\n"));
    m_inputText->setFrameShape(QFrame::NoFrame);
    m_inputText->setPlaceholderText(tr("请输入文本"));
    // The dialog opens ready for typing over the proposed text
    ZUILIB::focusTextWhenShown(m_inputText);
    topLayout->addWidget(m_inputText);
    layout->addWidget(top, 1);

    auto *bottom = new QWidget(pane);
    bottom->setObjectName(QStringLiteral("right_bottom"));
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto *previewHeader = new QHBoxLayout;
    previewHeader->addWidget(new QLabel(tr("预览"), bottom));
    previewHeader->addStretch(1);
    m_info = new QLabel(bottom);
    m_info->setObjectName(QStringLiteral("info"));
    m_pageInfo = new QLabel(bottom);
    m_pageInfo->setObjectName(QStringLiteral("page_info"));
    for (QLabel *label : {m_info, m_pageInfo}) {
        label->setStyleSheet(QStringLiteral("color: #999999;"));
        previewHeader->addWidget(label);
    }
    bottomLayout->addLayout(previewHeader);
    m_showPane = new ZImageViewer(bottom);
    m_showPane->setObjectName(QStringLiteral("show_pane"));
    m_showPane->setMinimumHeight(230);
    bottomLayout->addWidget(m_showPane, 1);
    layout->addWidget(bottom, 1);
    return pane;
}

void ZColorfulWordSetter::initBasic()
{
    const ZColorfulWordParam param = m_preview->param();
    const QFont font = param.font;
    m_font->setCurrentFont(font);
    m_font->setEditText(font.family());
    connect(m_font, &QComboBox::currentTextChanged, this, [this](const QString &family) {
        QFont edited = m_preview->font();
        edited.setFamily(family);
        m_preview->setFont(edited);
    });
    m_fontSize->setEditText(QString::number(font.pointSize()));
    connect(m_fontSize, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size <= 0)
            return;
        QFont edited = m_preview->font();
        edited.setPointSize(size);
        m_preview->setFont(edited);
    });
    m_fontSpace->setValue(font.letterSpacing() == 0 ? 1.0 : font.letterSpacing() / 100.0);
    connect(m_fontSpace, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        QFont edited = m_preview->font();
        edited.setLetterSpacing(edited.letterSpacingType(), value * 100);
        m_preview->setFont(edited);
    });
    m_bold->setChecked(font.bold());
    connect(m_bold, &QAbstractButton::toggled, this, [this](bool on) {
        QFont edited = m_preview->font();
        edited.setBold(on);
        m_preview->setFont(edited);
    });
    m_italic->setChecked(font.italic());
    connect(m_italic, &QAbstractButton::toggled, this, [this](bool on) {
        QFont edited = m_preview->font();
        edited.setItalic(on);
        m_preview->setFont(edited);
    });
    m_underline->setChecked(param.underline);
    connect(m_underline, &QAbstractButton::toggled, m_preview, &ColorfulWord::ZColorfulWord::setUnderline);
    m_left->setChecked(param.alignment & Qt::AlignLeft);
    m_center->setChecked(param.alignment & Qt::AlignHCenter);
    m_right->setChecked(param.alignment & Qt::AlignRight);
    auto *alignments = new QButtonGroup(this);
    alignments->setExclusive(true);
    for (ZToolButton *button : {m_left, m_center, m_right})
        alignments->addButton(button);
    connect(alignments, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            [this](QAbstractButton *button, bool on) {
                if (!on)
                    return;
                m_preview->setAlignment(button == m_left ? 0x81 : button == m_right ? 0x82 : 0x84);
            });
    ZUILIB::setButtonColor(m_backColor, param.backgroundColor);
    connect(m_backColor, &ZToolButton::colorChanged, m_preview, &ColorfulWord::ZColorfulWord::setBackgroundColor);
}

void ZColorfulWordSetter::initOutline()
{
    const ZColorfulWordParam param = m_preview->param();
    m_profixCheck->setChecked(param.outline);
    m_profixSet->setEnabled(param.outline);
    connect(m_profixCheck, &QAbstractButton::toggled, this, [this](bool on) {
        m_preview->setOutline(on);
        m_profixSet->setEnabled(on);
    });
    ZUILIB::setButtonColor(m_profixColor, param.outlinePen.color());
    connect(m_profixColor, &ZToolButton::colorChanged, this, [this](const QColor &color) {
        QPen pen = m_preview->param().outlinePen;
        pen.setColor(color);
        m_preview->setOutlinePen(pen);
    });
    m_profixLineWidth->setValue(param.outlinePen.width());
    connect(m_profixLineWidth, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int width) {
        QPen pen = m_preview->param().outlinePen;
        pen.setWidth(width);
        m_preview->setOutlinePen(pen);
    });
}

void ZColorfulWordSetter::initShadow()
{
    const ZColorfulWordParam param = m_preview->param();
    auto shadowEdit = [this](const std::function<void(ColorfulWord::ZWordShadow &)> &change) {
        const ZColorfulWordParam now = m_preview->param();
        ColorfulWord::ZWordShadow shadow{now.shadow, now.shadowOffsetX, now.shadowOffsetY, now.shadowRadius,
                                         now.shadowColor};
        change(shadow);
        m_preview->setShadow(shadow);
    };
    m_shadowCheck->setChecked(param.shadow);
    m_shadowBody->setEnabled(param.shadow);
    connect(m_shadowCheck, &QAbstractButton::toggled, this, [this, shadowEdit](bool on) {
        shadowEdit([on](ColorfulWord::ZWordShadow &s) { s.enabled = on; });
        m_shadowBody->setEnabled(on);
    });
    m_shadowBlurry->setValue(param.shadowRadius);
    connect(m_shadowBlurry, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [shadowEdit](double value) { shadowEdit([value](ColorfulWord::ZWordShadow &s) { s.radius = value; }); });
    m_offsetX->setValue(int(param.shadowOffsetX));
    connect(m_offsetX, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [shadowEdit](int value) { shadowEdit([value](ColorfulWord::ZWordShadow &s) { s.offsetX = value; }); });
    m_offsetY->setValue(int(param.shadowOffsetY));
    connect(m_offsetY, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [shadowEdit](int value) { shadowEdit([value](ColorfulWord::ZWordShadow &s) { s.offsetY = value; }); });
    ZUILIB::setButtonColor(m_shadowColor, param.shadowColor);
    connect(m_shadowColor, &ZToolButton::colorChanged, this, [shadowEdit](const QColor &color) {
        shadowEdit([color](ColorfulWord::ZWordShadow &s) { s.color = color; });
    });
}

void ZColorfulWordSetter::initAnimation()
{
    const ZColorfulWordParam param = m_preview->param();
    auto paramEdit = [this](const std::function<void(ZColorfulWordParam &)> &change) {
        ZColorfulWordParam now = m_preview->param();
        change(now);
        m_preview->setParam(now);
    };
    m_switchTime->setValue(param.switchDuration / 1000.0);
    connect(m_switchTime, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [paramEdit](double value) {
        paramEdit([value](ZColorfulWordParam &p) { p.switchDuration = int(value * 1000); });
    });
    m_stayTime->setValue(param.holdDuration / 1000.0);
    connect(m_stayTime, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [paramEdit](double value) {
        paramEdit([value](ZColorfulWordParam &p) { p.holdDuration = int(value * 1000); });
    });
    m_speed->setValue(param.scrollStep);
    connect(m_speed, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [paramEdit](int value) { paramEdit([value](ZColorfulWordParam &p) { p.scrollStep = value; }); });
    m_cohesion->setValue(param.scrollGap);
    connect(m_cohesion, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [paramEdit](int value) { paramEdit([value](ZColorfulWordParam &p) { p.scrollGap = value; }); });
    m_width->setValue(param.size.width());
    connect(m_width, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [paramEdit](int value) { paramEdit([value](ZColorfulWordParam &p) { p.size.setWidth(value); }); });
    m_height->setValue(param.size.height());
    connect(m_height, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [paramEdit](int value) { paramEdit([value](ZColorfulWordParam &p) { p.size.setHeight(value); }); });

    // The list gets its index once connected
    connect(m_switchAnimation, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index < 0)
            return;
        const bool scrolling = index == 1;
        m_animationSet->setVisible(!scrolling);
        m_scrollSet->setVisible(scrolling);
        m_preview->setScroll(scrolling);
        if (!scrolling)
            m_preview->setAnimationIndex(index == 0 ? -1 : index - 2);
    });
    {
        const QSignalBlocker quiet(m_switchAnimation);
        m_switchAnimation->setCurrentIndex(-1);
    }
    const int index = param.scroll ? 1 : param.animationIndex == -1 ? 0 : param.animationIndex + 2;
    m_switchAnimation->setCurrentIndex(index);
    m_animationSet->setVisible(!param.scroll);
    m_scrollSet->setVisible(param.scroll);
}

void ZColorfulWordSetter::initContent()
{
    m_inputText->setPlainText(m_preview->param().text);
    connect(m_inputText, &QTextEdit::textChanged, this, [this] { m_preview->setText(m_inputText->toPlainText()); });
}

void ZColorfulWordSetter::showLineInfo()
{
    const QTextLine line = m_preview->currentLine();
    const double width = line.isValid() ? line.naturalTextRect().width() : 0.0;
    m_info->setText(tr("提示：当前文字宽度%1像素").arg(width, 0, 'g', 6));
    m_pageInfo->setText(tr("%1页").arg(m_preview->lineCount()));
}

void ZColorfulWordSetter::initPreview()
{
    m_showPane->setImageProvider([this] { return m_preview->image(); });
    m_showPane->setBackgroundPainter(
        [](QPainter *painter, QRect rect) { painter->fillRect(rect, QColor(QStringLiteral("#2a2a2b"))); });
    m_showPane->setUnderlayPainter([](QPainter *painter, QRect rect) { painter->fillRect(rect, QBrush(checkerboard())); });
    m_showPane->setNavigatorVisible(false);
    m_seenSize = m_preview->param().size;
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_preview->update();
        const QSize size = m_preview->param().size;
        if (size != m_seenSize) {
            m_seenSize = size;
            m_showPane->fitToWidget();
        }
        m_showPane->update();
    });
    m_timer.start();
}
