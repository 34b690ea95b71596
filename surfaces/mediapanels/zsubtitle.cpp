#include "surfaces/mediapanels/zsubtitle.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "kinds/items/subtitle/cmdsubtitlesetting.h"
#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "model/media/ztextimagemaker.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/widgets/ztextfocus.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "base/core/iengineaccess.h"
#include "model/media/zmediatypes.h"

namespace {

const QString kSubtitlePictures = QStringLiteral(":/subtitledialog/Resources/subtitledialog/");
constexpr int SubtitleScrollInterval = 30;

QLabel *subtitleLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(name);
    return caption;
}

QLineEdit *subtitleNumberEdit(const QString &name, const QString &pattern, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedSize(64, 22);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

// The subtitleToggle with its unchecked strip and the checked one ("btn_sel…")
ZUILIB::ZToolButton *subtitleToggle(const QString &name, const QString &picture, const QString &tip, QWidget *parent)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(26, 22);
    button->setIconSize(QSize(27, 22));
    button->setToolTip(tip);
    ZUILIB::setCheckedImageFiles(button, kSubtitlePictures + QStringLiteral("btn_%1_dis_nor_hot_pre.png").arg(picture),
                                 kSubtitlePictures + QStringLiteral("btn_sel%1_dis_nor_hot_pre.png").arg(picture));
    return button;
}

// The largest texture of the display adapter in use; 8192 x 8192 without an engine
QSize subtitleTextureLimit()
{
    if (IEngineAccess *loader = activeEngineAccess()) {
        const QSize size = loader->maxTextureSize();
        if (size.width() > 0 && size.height() > 0)
            return size;
    }
    return QSize(IEngineAccess::kDefaultTextureSize, IEngineAccess::kDefaultTextureSize);
}

} // namespace

ZSubtitle::ZSubtitle(QWidget *parent) : ZDialogContentBase(parent)
{
    buildForm();
    m_checkerboard.load(kSubtitlePictures + QStringLiteral("trans_bkimg.png"));
    m_record.align = Qt::AlignLeft;
    m_record.valign = Qt::AlignVCenter;
    m_hAlign->button(Qt::AlignLeft)->setChecked(true);
    m_vAlign->button(Qt::AlignVCenter)->setChecked(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setFrameShape(QFrame::NoFrame);
    m_previewLabel->installEventFilter(this);
    installEventFilter(this);
}

ZSubtitle::~ZSubtitle()
{
    if (m_timer)
        killTimer(m_timer);
}

void ZSubtitle::buildForm()
{
    setObjectName(QStringLiteral("ZSubtitle"));
    resize(892, 668);
    setMinimumSize(0, 0);
    setMaximumSize(8000, 6000);
    setStyleSheet(QStringLiteral("QTextEdit#textEdit{font: 24px \"微软雅黑\"; color: white; background-color: rgb(42, 42, 43);}"
                                 "QLabel#lblInfo{font: 14px \"微软雅黑\"; color: #999999;}"
                                 "QLabel#lblWarning{font: 14px \"微软雅黑\"; color: #ff4141;}"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(19);
    column->setContentsMargins(0, 0, 0, 0);

    // Font, size, colours, style and alignment
    auto *first = new QHBoxLayout;
    m_fontBox = new QFontComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("fontComboBox"));
    m_fontBox->setEditable(false);
    m_fontBox->setMinimumSize(106, 22);
    m_fontBox->setMaximumSize(150, 22);
    m_fontSize = new ZComboBox(this);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setMaximumSize(64, 22);
    m_fontSize->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 22px; }"));
    m_fontSize->addItems({"10", "20", "30", "40", "70", "100"});
    m_fontSize->setValidator(new QIntValidator(1, 500, m_fontSize));
    m_frontColor = new ZUILIB::ZColorSelectBtn(this);
    m_frontColor->setObjectName(QStringLiteral("btnFColor"));
    m_frontColor->setFixedSize(26, 22);
    m_frontColor->setImage(kSubtitlePictures + QStringLiteral("FColor.png"), 4);
    m_bold = subtitleToggle(QStringLiteral("btnBold"), QStringLiteral("wenzijiacu"), tr("加粗"), this);
    m_italic = subtitleToggle(QStringLiteral("btnItal"), QStringLiteral("wenzixieti"), tr("倾斜"), this);
    m_underline = subtitleToggle(QStringLiteral("btnUnder"), QStringLiteral("wenzixiahuaxian"), tr("下划线"), this);
    m_hAlign = new QButtonGroup(this);
    m_hAlign->setObjectName(QStringLiteral("btnGroup_HAlign"));
    m_vAlign = new QButtonGroup(this);
    m_vAlign->setObjectName(QStringLiteral("btnGroup_VAlign"));
    const struct
    {
        const char *name;
        const char *picture;
        const char *tip;
        int id;
        bool vertical;
    } aligns[] = {{"btnLeft", "wenzizuoduiqi", QT_TR_NOOP("左对齐"), Qt::AlignLeft, false},
                  {"btnMiddle", "wenzijuzhong", QT_TR_NOOP("水平居中"), Qt::AlignHCenter, false},
                  {"btnRight", "wenziyouduiqi", QT_TR_NOOP("右对齐"), Qt::AlignRight, false},
                  {"btnTop", "wenzishang", QT_TR_NOOP("顶端对齐"), Qt::AlignTop, true},
                  {"btnVMiddle", "wenzizhong", QT_TR_NOOP("垂直居中"), Qt::AlignVCenter, true},
                  {"btnBottom", "wenzixia", QT_TR_NOOP("底端对齐"), Qt::AlignBottom, true}};
    first->addWidget(m_fontBox);
    first->addWidget(m_fontSize);
    first->addWidget(m_frontColor);
    first->addWidget(m_bold);
    first->addWidget(m_italic);
    first->addWidget(m_underline);
    for (const auto &align : aligns) {
        ZUILIB::ZToolButton *button =
            subtitleToggle(QLatin1String(align.name), QLatin1String(align.picture), tr(align.tip), this);
        (align.vertical ? m_vAlign : m_hAlign)->addButton(button, align.id);
        first->addWidget(button);
    }
    QLabel *back = subtitleLabel(QStringLiteral("label_3"), tr("背景"), this);
    back->setMinimumSize(38, 14);
    back->setMaximumSize(80, 14);
    m_backColor = new ZUILIB::ZColorSelectBtn(this);
    m_backColor->setObjectName(QStringLiteral("btnBKColor"));
    m_backColor->setFixedSize(26, 22);
    m_backColor->setImage(kSubtitlePictures + QStringLiteral("icon_bgcolor.png"), 4);
    m_backColor->setColor(Qt::white);
    first->addWidget(back);
    first->addWidget(m_backColor);
    QLabel *playLabel = subtitleLabel(QStringLiteral("label_2"), tr("默认播放时长"), this);
    auto *playTime = new QTimeEdit(this);
    playTime->setObjectName(QStringLiteral("playTime"));
    playTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    playTime->setFixedSize(90, 20);
    playLabel->hide();
    playTime->hide();
    first->addWidget(playLabel);
    first->addWidget(playTime);
    first->addStretch();
    column->addLayout(first);

    // Scrolling, display mode and the fixed area
    auto *second = new QHBoxLayout;
    m_scrollMode = new QComboBox(this);
    m_scrollMode->setObjectName(QStringLiteral("cbScrollMode"));
    m_scrollMode->setMaximumSize(106, 22);
    m_scrollMode->addItems({tr("静止"), tr("从左向右"), tr("从右向左"), tr("从上往下"), tr("从下往上")});
    m_scrollSpeedLabel = subtitleLabel(QStringLiteral("lblScrollSpeed"), tr("滚动速度"), this);
    m_scrollSpeed = new QComboBox(this);
    m_scrollSpeed->setObjectName(QStringLiteral("cbScrollSpeed"));
    m_scrollSpeed->setMaximumSize(64, 22);
    for (int speed = 1; speed <= 10; ++speed)
        m_scrollSpeed->addItem(QString::number(speed));
    QLabel *displayLabel = subtitleLabel(QStringLiteral("lblScrollSpeed_2"), tr("显示"), this);
    displayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_displayMode = new QComboBox(this);
    m_displayMode->setObjectName(QStringLiteral("cmbDisplayMode"));
    m_displayMode->setMaximumSize(106, 22);
    m_displayMode->addItems({tr("自动"), tr("固定显示")});
    m_fixedSize = new QFrame(this);
    m_fixedSize->setObjectName(QStringLiteral("frame_fixedSize"));
    auto *fixedRow = new QHBoxLayout(m_fixedSize);
    fixedRow->setContentsMargins(0, 0, 0, 0);
    const QString whole = QStringLiteral("0|([1-9]+\\d*)");
    m_width = subtitleNumberEdit(QStringLiteral("edtWidth"), whole, m_fixedSize);
    m_height = subtitleNumberEdit(QStringLiteral("edtHeight"), whole, m_fixedSize);
    fixedRow->addWidget(subtitleLabel(QStringLiteral("lblWidth"), tr("宽："), m_fixedSize));
    fixedRow->addWidget(m_width);
    fixedRow->addWidget(subtitleLabel(QStringLiteral("lblPix2"), tr("像素"), m_fixedSize));
    fixedRow->addWidget(subtitleLabel(QStringLiteral("lblHeight"), tr("高："), m_fixedSize));
    fixedRow->addWidget(m_height);
    fixedRow->addWidget(subtitleLabel(QStringLiteral("lblPix"), tr("像素"), m_fixedSize));
    second->addWidget(subtitleLabel(QStringLiteral("label"), tr("滚动方式"), this));
    second->addWidget(m_scrollMode);
    second->addWidget(m_scrollSpeedLabel);
    second->addWidget(m_scrollSpeed);
    second->addWidget(displayLabel);
    second->addWidget(m_displayMode);
    second->addWidget(m_fixedSize);
    second->addStretch();
    column->addLayout(second);

    // The gap between repetitions and the fold
    auto *third = new QHBoxLayout;
    m_space = subtitleNumberEdit(QStringLiteral("lineEdit_space"), QStringLiteral("0|[1-9]\\d{0,2}|[1-2]\\d{3}|3[0-7]\\d{2}|38[0-3]\\d|3840"), this);
    m_fold = new ZUILIB::ZToolButton(this);
    m_fold->setObjectName(QStringLiteral("chkFold"));
    m_fold->setText(tr("水平折叠"));
    m_fold->setMinimumWidth(90);
    ZUILIB::setCheckBoxStyle(m_fold);
    m_foldSize = subtitleNumberEdit(QStringLiteral("lineEdit_foldSize"),
                            QStringLiteral("0|[1-9]\\d{0,2}|[1-7]\\d{3}|80\\d{2}|81[0-8]\\d|819[0-2]"), this);
    third->addWidget(subtitleLabel(QStringLiteral("lblHeight_2"), tr("首尾衔接间隔"), this));
    third->addWidget(m_space);
    third->addWidget(subtitleLabel(QStringLiteral("lblPix_2"), tr("像素"), this));
    third->addWidget(m_fold);
    third->addWidget(m_foldSize);
    third->addWidget(subtitleLabel(QStringLiteral("lblPix2_2"), tr("像素"), this));
    third->addStretch();
    column->addLayout(third);

    // The text, the size hint and warning, the preview
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto *frameColumn = new QVBoxLayout(frame);
    frameColumn->setSpacing(15);
    frameColumn->setContentsMargins(0, 0, 0, 0);
    m_text = new QTextEdit(frame);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setAcceptRichText(false);
    m_text->setMinimumSize(100, 206);
    // The dialog opens ready for typing over the proposed text
    ZUILIB::focusTextWhenShown(m_text);
    auto *hints = new QHBoxLayout;
    m_info = subtitleLabel(QStringLiteral("lblInfo"), tr("提示："), frame);
    m_warning = subtitleLabel(QStringLiteral("lblWarning"), QString(), frame);
    m_warning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hints->addWidget(m_info);
    hints->addWidget(m_warning);
    m_previewLabel = subtitleLabel(QStringLiteral("previewImg"), QString(), frame);
    m_previewLabel->setMinimumHeight(266);
    m_previewLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_previewLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frameColumn->addWidget(m_text);
    frameColumn->addLayout(hints);
    frameColumn->addWidget(m_previewLabel);
    column->addWidget(frame);
}

void ZSubtitle::setParam(void *param)
{
    m_item = static_cast<ZSubtitleMediaItem *>(param);
    if (m_item) {
        m_record = m_item->settings();
    } else {
        m_record.resourceid = ZSafeObjectRegistry::createGuid();
        m_record.type = MT_Subtitle;
        m_record.font.setPointSize(40);
    }
    m_fontSize->setEditText(QString::number(m_record.font.pointSize()));
    m_width->setText(QString::number(m_record.areaWidth));
    m_height->setText(QString::number(m_record.areaHeight));
    m_bold->setChecked(m_record.font.bold());
    m_italic->setChecked(m_record.font.italic());
    m_underline->setChecked(m_record.font.underline());
    m_backColor->setColor(m_record.bkColor);
    m_frontColor->setColor(m_record.frontColor);
    for (QButtonGroup *group : {m_hAlign, m_vAlign}) {
        group->setExclusive(false);
        for (QAbstractButton *button : group->buttons())
            button->setChecked(false);
        group->setExclusive(true);
    }
    if (QAbstractButton *button = m_hAlign->button(m_record.align))
        button->setChecked(true);
    if (QAbstractButton *button = m_vAlign->button(m_record.valign))
        button->setChecked(true);
    m_fontBox->setCurrentFont(m_record.font);
    m_scrollSpeed->setCurrentIndex(m_record.scrollSpeed - 1);
    m_scrollMode->setCurrentIndex(m_record.scrollDirection);
    m_scrollSpeedLabel->setVisible(m_record.scrollDirection != 0);
    m_scrollSpeed->setVisible(m_record.scrollDirection != 0);
    m_fold->setChecked(m_record.fold);
    m_displayMode->setCurrentIndex(m_record.displayMode);
    m_fixedSize->setVisible(m_record.displayMode == 1);
    m_foldSize->setText(QString::number(m_record.foldSize));
    m_space->setText(QString::number(m_record.scrollSpace));
    if (auto *playTime = findChild<QTimeEdit *>(QStringLiteral("playTime")))
        playTime->setTime(QTime(0, 0).addMSecs(int(m_record.duration)));
    m_text->setPlainText(m_record.text);

    m_maker = new ZTextImageMaker(this);
    if (m_item && m_item->textImageMaker()) {
        *m_maker = *m_item->textImageMaker();
        refreshPreview(false);
    } else {
        refreshPreview(true);
    }
    if (m_record.scrollDirection != 0)
        m_timer = startTimer(SubtitleScrollInterval, Qt::CoarseTimer);
    connectHandlers();
}

void ZSubtitle::connectHandlers()
{
    connect(m_text, &QTextEdit::textChanged, this, [this] {
        m_record.text = m_text->toPlainText();
        updateTextSize();
        refreshPreview(true);
    });
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        // The family only: size and style stay the record's
        m_record.font.setFamily(font.family());
        refreshPreview(true);
    });
    connect(m_fontSize, &ZComboBox::focusOut, this, &ZSubtitle::applyFontSize);
    connect(m_fontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZSubtitle::applyFontSize);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_bold), static_cast<QAbstractButton *>(m_italic),
                                    static_cast<QAbstractButton *>(m_underline),
                                    static_cast<QAbstractButton *>(m_frontColor),
                                    static_cast<QAbstractButton *>(m_backColor)})
        connect(button, &QAbstractButton::clicked, this, &ZSubtitle::textPropertyChanged);
    connect(m_hAlign, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        m_record.align = id;
        refreshPreview(false);
    });
    connect(m_vAlign, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on)
            return;
        m_record.valign = id;
        refreshPreview(false);
    });
    connect(m_displayMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        m_record.displayMode = index;
        m_fixedSize->setVisible(index == 1);
        refreshPreview(false);
    });
    connect(m_width, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_record.areaWidth = text.toInt();
        refreshPreview(false);
    });
    connect(m_height, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_record.areaHeight = text.toInt();
        refreshPreview(false);
    });
    connect(m_scrollMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_timer) {
            killTimer(m_timer);
            m_timer = 0;
        }
        m_record.scrollDirection = index;
        refreshPreview(false);
        m_scrollSpeedLabel->setVisible(index != 0);
        m_scrollSpeed->setVisible(index != 0);
        m_timer = startTimer(SubtitleScrollInterval, Qt::CoarseTimer);
    });
    connect(m_scrollSpeed, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        m_record.scrollSpeed = index + 1;
        refreshPreview(false);
    });
    connect(m_fold, &QAbstractButton::toggled, this, [this](bool on) {
        m_record.fold = on;
        refreshPreview(false);
    });
    connect(m_foldSize, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_record.foldSize = text.toInt();
        refreshPreview(false);
    });
    connect(m_space, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_record.scrollSpace = text.toInt();
        refreshPreview(false);
    });
}

void ZSubtitle::getParam(void *result)
{
    if (auto *record = static_cast<st_SubtitleMediaStru *>(result))
        *record = m_record;
}

void ZSubtitle::onApply()
{
    if (!m_item || m_record.text.simplified().isEmpty())
        return;
    // Applied through the setting command, as Ok does: every host follows the same change
    ZPanelCommands::postRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::SubtitleSetting(m_item.data(), m_record)));
}

void ZSubtitle::applyFontSize()
{
    int size = m_fontSize->currentText().toInt();
    if (size == m_record.font.pointSize())
        return;
    if (size < 10) {
        size = 10;
        const QSignalBlocker quiet(m_fontSize);
        m_fontSize->setEditText(QStringLiteral("10"));
    }
    m_record.font.setPointSize(size);
    refreshPreview(true);
}

void ZSubtitle::textPropertyChanged()
{
    QObject *button = sender();
    if (button == m_frontColor || button == m_backColor) {
        const bool front = button == m_frontColor;
        ZUILIB::ZSubColorDialog dialog;
        dialog.setColor(front ? m_record.frontColor : m_record.bkColor);
        if (dialog.exec() == 1 && dialog.selectedColor().isValid()) {
            const QColor picked = dialog.selectedColor();
            (front ? m_record.frontColor : m_record.bkColor) = picked;
            (front ? m_frontColor : m_backColor)->setColor(picked);
        }
        static_cast<QWidget *>(button)->clearFocus();
    } else if (button == m_bold || button == m_italic || button == m_underline) {
        auto *style = static_cast<ZUILIB::ZToolButton *>(button);
        style->clearFocus();
        if (button == m_bold)
            m_record.font.setBold(style->isChecked());
        else if (button == m_italic)
            m_record.font.setItalic(style->isChecked());
        else
            m_record.font.setUnderline(style->isChecked());
        updateTextSize();
    }
    refreshPreview(true);
}

QSize ZSubtitle::measureText() const
{
    const QFontMetrics metrics(m_record.font);
    return metrics.boundingRect(QRect(0, 0, 10, 10), Qt::AlignCenter, m_record.text).size();
}

void ZSubtitle::updateTextSize()
{
    if (m_record.displayMode != 0)
        return;
    const QSize size = measureText();
    m_record.areaWidth = size.width();
    m_record.areaHeight = size.height();
    const QSignalBlocker quietWidth(m_width);
    const QSignalBlocker quietHeight(m_height);
    m_width->setText(QString::number(size.width()));
    m_height->setText(QString::number(size.height()));
}

void ZSubtitle::refreshPreview(bool rebuild)
{
    QSize size = measureText();
    if (m_record.displayMode == 1)
        size = QSize(m_record.areaWidth, m_record.areaHeight);
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels <= PreviewPixels) {
        m_tooLarge = false;
        if (m_maker) {
            m_maker->setSubtitleStru(m_record, rebuild);
            renderPreview();
        }
    } else {
        m_tooLarge = true;
    }
    const QSize limit = subtitleTextureLimit();
    m_info->setText(tr("提示：当前文字宽度为") + QString::number(size.width()) + tr("像素，高度为")
                    + QString::number(size.height()) + tr("像素。"));
    if (qint64(limit.width()) * limit.height() < pixels)
        m_warning->setText(QStringLiteral("总点数超过显卡支持范围(%1*%2)，文字可能显示不全").arg(limit.width()).arg(limit.height()));
    else if (limit.width() < size.width() && !m_record.fold)
        m_warning->setText(QStringLiteral("宽度已超过显卡支持范围(%1)，请勾选“水平折叠”").arg(limit.width()));
    else
        m_warning->clear();
    m_previewLabel->update();
}

void ZSubtitle::renderPreview()
{
    const TextImageData frame = m_maker->currentFrame(false);
    if (frame.isEmpty()) {
        // Nothing to show: no scaling of an empty picture
        m_preview = QImage();
        return;
    }
    m_tooLarge = qint64(frame.size.width()) * frame.size.height() > PreviewPixels;
    const QImage picture(reinterpret_cast<const uchar *>(frame.pixels.get()), frame.size.width(), frame.size.height(),
                         QImage::Format_ARGB32);
    const QSize box = m_previewLabel->size();
    if (box.isEmpty()) {
        m_preview = picture.copy();
        return;
    }
    const double across = double(frame.size.width()) / box.width();
    const double down = double(frame.size.height()) / box.height();
    m_preview = across > down ? picture.scaledToWidth(box.width(), Qt::FastTransformation)
                              : picture.scaledToHeight(box.height(), Qt::FastTransformation);
}

void ZSubtitle::paintPreview()
{
    QPainter painter(m_previewLabel);
    const QRect area = m_previewLabel->rect();
    painter.fillRect(area, QBrush(m_checkerboard));
    if (m_tooLarge) {
        painter.fillRect(area, m_record.bkColor);
        painter.setFont(m_record.font);
        painter.setPen(m_record.frontColor);
        painter.drawText(area, m_record.align | m_record.valign, tr("超大字幕仅支持预览字体样式"));
        return;
    }
    if (m_record.scrollDirection != 0 && m_maker)
        renderPreview();
    if (m_preview.isNull())
        return;
    const int dx = qMax(0, (area.width() - m_preview.width()) / 2);
    const int dy = qMax(0, (area.height() - m_preview.height()) / 2);
    painter.drawImage(area.adjusted(dx, dy, -dx, -dy), m_preview);
}

bool ZSubtitle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_previewLabel && event->type() == QEvent::Paint)
        paintPreview();
    // The preview picture follows the label's size (it is laid out after the first render)
    if (watched == m_previewLabel && event->type() == QEvent::Resize && m_maker && !m_tooLarge)
        renderPreview();
    if (m_maker && (watched == this || watched == m_previewLabel) && event->type() == QEvent::MouseButtonPress)
        applyFontSize();
    if (m_maker && watched == this && event->type() == QEvent::KeyPress && m_fontSize->hasFocus()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            applyFontSize();
    }
    return ZDialogContentBase::eventFilter(watched, event);
}

void ZSubtitle::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer || !m_maker) {
        ZDialogContentBase::timerEvent(event);
        return;
    }
    m_maker->advanceScroll();
    m_previewLabel->update();
}
