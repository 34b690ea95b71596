#include "surfaces/mediapanels/zpositivetime.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "kinds/items/countdown/st_countdownmediastru.h"
#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "surfaces/mediapanels/ztextformatrow.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const QString kTimerPictures = QStringLiteral(":/subtitledialog/Resources/subtitledialog/");
// Seconds per unit: seconds, minutes, hours, days
const qint64 kTimerUnitSeconds[] = {1, 60, 3600, 86400};

QLabel *timerLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    caption->setObjectName(name);
    return caption;
}

QHBoxLayout *timerRow(const QString &name, QVBoxLayout *column)
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(name);
    column->addLayout(layout);
    return layout;
}

QFrame *timerFrameRow(const QString &name, const QString &layoutName, QWidget *parent, QVBoxLayout *column)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(layoutName);
    layout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);
    return frame;
}

// A unit text: blank after trimming gives the unit's word
QString timerUnitText(const QLineEdit *edit, const QString &word)
{
    return edit->text().trimmed().isEmpty() ? word : edit->text();
}

} // namespace

ZPositiveTime::ZPositiveTime(int mode, QWidget *parent) : ZDialogContentBase(parent), m_mode(mode)
{
    buildForm();
    initControls();
    m_fontSize->addItems({"10", "30", "50", "70", "100"});
    m_sizeValidator = new QIntValidator(1, 500, this);
    m_fontSize->setValidator(m_sizeValidator);
    m_moment->setDateTime(QDateTime::currentDateTime());

    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_frontColor), static_cast<QAbstractButton *>(m_backColor),
                                    static_cast<QAbstractButton *>(m_bold), static_cast<QAbstractButton *>(m_italic),
                                    static_cast<QAbstractButton *>(m_underline)})
        connect(button, &QAbstractButton::clicked, this, &ZPositiveTime::on_btn_clicked);
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this, &ZPositiveTime::on_fontComboBox_currentFontChanged);
    connect(m_fontSize, &QComboBox::currentTextChanged, this, &ZPositiveTime::on_FontSizeChange);
    connect(m_viewFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZPositiveTime::on_ViewFormatChange);
    connect(m_moment, &QDateTimeEdit::dateTimeChanged, this, &ZPositiveTime::on_dateTimeChanged);
    connect(m_timerMode, &QComboBox::currentTextChanged, this,
            &ZPositiveTime::on_TimerModelChange);
    on_TimerModelChange(tr("相对时间"));
    on_ViewFormatChange(m_viewFormat->currentIndex());
    setFixedHeight(370);
}

ZPositiveTime::~ZPositiveTime() = default;

void ZPositiveTime::buildForm()
{
    setObjectName(QStringLiteral("ZPositiveTime"));
    resize(374, 420);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(12);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *look = timerRow(QStringLiteral("horizontalLayout"), column);
    look->setSpacing(4);
    ztextformatrow::fontBoxes(this, QStringLiteral("QComboBox QAbstractItemView::item { min-height: 22px; }"),
                              m_fontBox, m_fontSize);
    m_frontColor = ztextformatrow::colourButton(this, QStringLiteral("btnFColor"));
    m_bold = ztextformatrow::styleButton(this, QStringLiteral("btnBold"), ztextformatrow::Bold);
    m_italic = ztextformatrow::styleButton(this, QStringLiteral("btnItal"), ztextformatrow::Italic);
    m_underline = ztextformatrow::styleButton(this, QStringLiteral("btnUnder"), ztextformatrow::Underline);
    m_backColor = ztextformatrow::colourButton(this, QStringLiteral("btnBKColor"));
    look->addWidget(m_fontBox);
    look->addWidget(m_fontSize);
    look->addWidget(m_frontColor);
    look->addWidget(m_bold);
    look->addWidget(m_italic);
    look->addWidget(m_underline);
    look->addWidget(timerLabel(QStringLiteral("label_6"), tr("背景"), this));
    look->addWidget(m_backColor);
    look->addStretch();

    QHBoxLayout *nameRow = timerRow(QStringLiteral("horizontalLayout_2"), column);
    QLabel *nameLabel = timerLabel(QStringLiteral("label_13"), tr("名称：     "), this);
    nameLabel->setMinimumSize(90, 20);
    m_name = new QLineEdit(tr("计时"), this);
    m_name->setObjectName(QStringLiteral("lineEdit_name"));
    m_name->setMaximumHeight(20);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name);

    QHBoxLayout *prefixRow = timerRow(QStringLiteral("horizontalLayout_5"), column);
    m_prefix = new QLineEdit(tr("已开始"), this);
    m_prefix->setObjectName(QStringLiteral("lineEdit_prefix"));
    m_prefix->setMaximumHeight(22);
    prefixRow->addWidget(timerLabel(QStringLiteral("label_12"), tr("固定文字： "), this));
    prefixRow->addWidget(m_prefix);

    QHBoxLayout *modeRow = timerRow(QStringLiteral("horizontalLayout_6"), column);
    m_timerMode = new QComboBox(this);
    m_timerMode->setObjectName(QStringLiteral("timerModelCom"));
    m_timerMode->addItems({tr("相对时间"), tr("绝对时间")});
    m_timerMode->setFixedSize(268, 22);
    modeRow->addWidget(timerLabel(QStringLiteral("label_3"), tr("计时方式："), this));
    modeRow->addWidget(m_timerMode);

    m_momentRow = timerFrameRow(QStringLiteral("frame_2"), QStringLiteral("horizontalLayout_7"), this, column);
    m_momentLabel = timerLabel(QStringLiteral("label_4"), tr("起始时间："), m_momentRow);
    m_momentLabel->setMaximumWidth(90);
    m_moment = new QDateTimeEdit(m_momentRow);
    m_moment->setObjectName(QStringLiteral("dateTimeEdit"));
    m_moment->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    m_moment->setMaximumHeight(22);
    m_momentRow->layout()->addWidget(m_momentLabel);
    m_momentRow->layout()->addWidget(m_moment);

    m_lengthRow = timerFrameRow(QStringLiteral("frame_3"), QStringLiteral("horizontalLayout_9"), this, column);
    m_lengthRow->setStyleSheet(QStringLiteral("QFrame#frame_3{background-color: rgb(60, 61, 65);}"));
    m_lengthLabel = timerLabel(QStringLiteral("timeLength_label"), tr("正计时长："), m_lengthRow);
    m_lengthLabel->setMaximumSize(90, 22);
    m_length = new QSpinBox(m_lengthRow);
    m_length->setObjectName(QStringLiteral("spinBox"));
    m_length->setRange(0, 9999);
    m_length->setMaximumSize(138, 22);
    m_unit = new QComboBox(m_lengthRow);
    m_unit->setObjectName(QStringLiteral("comboBox"));
    m_unit->addItems({tr("秒"), tr("分"), tr("时"), tr("天")});
    m_unit->setFixedSize(125, 22);
    m_unit->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 20px; }"));
    m_lengthRow->layout()->addWidget(m_lengthLabel);
    m_lengthRow->layout()->addWidget(m_length);
    m_lengthRow->layout()->addWidget(m_unit);

    QHBoxLayout *endRow = timerRow(QStringLiteral("horizontalLayout_12"), column);
    m_stop = new ZUILIB::ZToolButton(this);
    m_stop->setObjectName(QStringLiteral("stopCheck"));
    m_stop->setText(tr("停止"));
    m_continue = new ZUILIB::ZToolButton(this);
    m_continue->setObjectName(QStringLiteral("continueCheck"));
    m_continue->setText(tr("继续"));
    endRow->addWidget(timerLabel(QStringLiteral("label_5"), tr("结束模式："), this));
    endRow->addWidget(m_stop);
    endRow->addWidget(m_continue);
    endRow->addStretch();

    QHBoxLayout *showRow = timerRow(QStringLiteral("horizontalLayout_4"), column);
    auto *units = new QFrame(this);
    units->setObjectName(QStringLiteral("frame"));
    units->setStyleSheet(QStringLiteral("QFrame{border:0px;}"));
    units->setMaximumSize(268, 22);
    auto *unitsLayout = new QHBoxLayout(units);
    unitsLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    unitsLayout->setContentsMargins(0, 0, 0, 0);
    auto unitCheck = [units, unitsLayout](const QString &name, const QString &text) {
        auto *button = new ZUILIB::ZToolButton(units);
        button->setObjectName(name);
        button->setText(text);
        button->setMaximumSize(66, 22);
        unitsLayout->addWidget(button);
        return button;
    };
    m_days = unitCheck(QStringLiteral("dayCheck"), tr("天"));
    m_hours = unitCheck(QStringLiteral("hourCheck"), tr("时"));
    m_minutes = unitCheck(QStringLiteral("minuteCheck"), tr("分"));
    m_seconds = unitCheck(QStringLiteral("secCheck"), tr("秒"));
    showRow->addWidget(timerLabel(QStringLiteral("label_2"), tr("显示模式："), this));
    showRow->addWidget(units);

    QHBoxLayout *styleRow = timerRow(QStringLiteral("horizontalLayout_8"), column);
    m_viewFormat = new QComboBox(this);
    m_viewFormat->setObjectName(QStringLiteral("viewFornatCom"));
    m_viewFormat->addItems({tr("天 00小时00分钟00秒"), tr("天 00:00:00"), tr("自定义")});
    m_viewFormat->setFixedSize(268, 20);
    styleRow->addWidget(timerLabel(QStringLiteral("timeLength_label_2"), tr("显示风格："), this));
    styleRow->addWidget(m_viewFormat);

    auto unitRow = [this, column](const QString &name, const QString &layoutName, const QString &emptyLabel) {
        QFrame *frame = timerFrameRow(name, layoutName, this, column);
        frame->setFrameShape(QFrame::NoFrame);
        frame->setStyleSheet(QStringLiteral("QFrame#%1{background-color: rgb(60, 61, 65);}").arg(name));
        frame->layout()->addWidget(timerLabel(emptyLabel, QString(), frame));
        return frame;
    };
    auto unitEdit = [](QFrame *frame, const QString &labelName, const QString &caption, const QString &name,
                       const QString &text) {
        auto *edit = new QLineEdit(text, frame);
        edit->setObjectName(name);
        edit->setMaxLength(30);
        frame->layout()->addWidget(timerLabel(labelName, caption, frame));
        frame->layout()->addWidget(edit);
        return edit;
    };
    m_unitTexts1 = unitRow(QStringLiteral("frame_4"), QStringLiteral("horizontalLayout_13"),
                           QStringLiteral("timeLength_label_4"));
    m_dayText = unitEdit(m_unitTexts1, QStringLiteral("label_15"), tr("天"), QStringLiteral("lineEdit_Day"), tr("天"));
    m_hourText = unitEdit(m_unitTexts1, QStringLiteral("label_16"), tr("时"), QStringLiteral("lineEdit_Hour"), tr("小时"));
    m_unitTexts2 = unitRow(QStringLiteral("frame_5"), QStringLiteral("horizontalLayout_14"),
                           QStringLiteral("timeLength_label_5"));
    m_minuteText = unitEdit(m_unitTexts2, QStringLiteral("label_17"), tr("分"), QStringLiteral("lineEdit_Minute"),
                            tr("分钟"));
    m_secondText = unitEdit(m_unitTexts2, QStringLiteral("label_18"), tr("秒"), QStringLiteral("lineEdit_Second"),
                            tr("秒"));

    QHBoxLayout *lineRow = timerRow(QStringLiteral("horizontalLayout_10"), column);
    m_singleLine = new ZUILIB::ZToolButton(this);
    m_singleLine->setObjectName(QStringLiteral("SingleLineCHK"));
    m_singleLine->setText(tr("单行显示"));
    lineRow->addWidget(timerLabel(QStringLiteral("timeLength_label_3"), QString(), this));
    lineRow->addWidget(m_singleLine);
    lineRow->addStretch();
}

void ZPositiveTime::initControls()
{
    m_frontColor->setImage(kTimerPictures + QStringLiteral("FColor.png"), 4);
    m_backColor->setImage(kTimerPictures + QStringLiteral("icon_bgcolor.png"), 4);
    m_backColor->setColor(Qt::white);
    ZUILIB::setCheckedImageFiles(m_bold, kTimerPictures + QStringLiteral("btn_wenzijiacu_dis_nor_hot_pre.png"),
                                 kTimerPictures + QStringLiteral("btn_selwenzijiacu_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_italic, kTimerPictures + QStringLiteral("btn_wenzixieti_dis_nor_hot_pre.png"),
                                 kTimerPictures + QStringLiteral("btn_selwenzixieti_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_underline, kTimerPictures + QStringLiteral("btn_wenzixiahuaxian_dis_nor_hot_pre.png"),
                                 kTimerPictures + QStringLiteral("btn_selwenzixiahuaxian_dis_nor_hot_pre.png"));
    const QImage unchecked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_notcheck_dis_nor_hot_pre.png"));
    const QImage checked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_check_dis_nor_hot_pre.png"));
    for (ZUILIB::ZToolButton *button : {m_days, m_hours, m_minutes, m_seconds, m_singleLine})
        ZUILIB::setIndicatorImages(button, unchecked, checked);
    ZUILIB::setRadioStyle(m_stop);
    ZUILIB::setRadioStyle(m_continue);
    auto *ends = new QButtonGroup(this);
    ends->setExclusive(true);
    ends->addButton(m_stop);
    ends->addButton(m_continue);
    m_stop->setChecked(true);
    if (m_mode == 1) {
        m_momentLabel->setText(tr("到达时间："));
        m_lengthLabel->setText(tr("倒计时长："));
    }
}

void ZPositiveTime::setParam(void *param)
{
    const auto *record = static_cast<const st_CountDownMediaStru *>(param);
    if (!record)
        return;
    m_timerMode->setCurrentIndex(record->_bRelative ? 0 : 1);
    on_TimerModelChange(m_timerMode->currentText());
    m_length->setValue(record->_iNum);
    m_unit->setCurrentIndex(record->_iUnit);
    m_format.setFont(record->font);
    m_days->setChecked(record->_bDayShow);
    m_hours->setChecked(record->_bHourShow);
    m_minutes->setChecked(record->_bMinuteShow);
    m_seconds->setChecked(record->_bSecShow);
    m_prefix->setText(record->_prefixStr);
    m_format.setFontPointSize(record->font.pointSize());
    m_format.setBackground(record->_bkgColor);
    m_format.setForeground(record->_color);
    m_fontSize->setEditText(QString::number(record->font.pointSize()));
    m_singleLine->setChecked(!record->_bMultiLine);
    m_backColor->setColor(record->_bkgColor);
    m_frontColor->setColor(record->_color);
    m_stop->setChecked(record->_endMode == 0);
    m_continue->setChecked(record->_endMode == 1);
    m_bold->setChecked(record->font.bold());
    m_italic->setChecked(record->font.italic());
    m_underline->setChecked(record->font.underline());
    {
        // A stored moment is shown as it is: only the operator's picks are held to now
        const QSignalBlocker quiet(m_moment);
        m_moment->setDateTime(m_mode == 1 ? record->_strTargetDate : record->_strBeginDate);
    }
    m_viewFormat->setCurrentIndex(record->_modeIndex);
    on_ViewFormatChange(m_viewFormat->currentIndex());
    m_dayText->setText(record->_dayStr);
    m_hourText->setText(record->_hourStr);
    m_minuteText->setText(record->_minuStr);
    m_secondText->setText(record->_secStr);
    {
        // The box reports a font of its own list; the record's font stays whole in the format
        const QSignalBlocker quiet(m_fontBox);
        m_fontBox->setCurrentFont(record->font);
    }
    m_name->setText(record->name);
}

void ZPositiveTime::getParam(void *result)
{
    auto *record = static_cast<st_CountDownMediaStru *>(result);
    if (!record)
        return;
    if (m_mode == 1)
        record->_strTargetDate = m_moment->dateTime();
    else
        record->_strBeginDate = m_moment->dateTime();
    record->_color = m_format.foreground().color();
    record->_bkgColor = m_format.background().color();
    record->_bMultiLine = !m_singleLine->isChecked();
    record->_endMode = m_stop->isChecked() ? 0 : 1;
    record->_bDayShow = m_days->isChecked();
    record->_bHourShow = m_hours->isChecked();
    record->_bMinuteShow = m_minutes->isChecked();
    record->_bSecShow = m_seconds->isChecked();
    record->_prefixStr = m_prefix->text();
    if (m_format.fontPointSize() < 10)
        m_format.setFontPointSize(10);
    record->font = m_format.font();
    const int unit = m_unit->currentIndex();
    if (unit >= 0 && unit < 4)
        record->_timingLength = qint64(m_length->value()) * kTimerUnitSeconds[unit];
    record->_iNum = m_length->value();
    record->_iUnit = unit;
    record->_bRelative = m_timerMode->currentIndex() == 0;
    record->name = m_name->text();
    record->_modeIndex = m_viewFormat->currentIndex();
    record->_dayStr = timerUnitText(m_dayText, tr("天"));
    record->_hourStr = timerUnitText(m_hourText, tr("小时"));
    record->_minuStr = timerUnitText(m_minuteText, tr("分钟"));
    record->_secStr = timerUnitText(m_secondText, tr("秒"));
}

void ZPositiveTime::on_btn_clicked()
{
    ztextformatrow::apply(sender(), {m_frontColor, m_backColor, m_bold, m_italic, m_underline}, m_format,
                          [](const QColor &start) {
                              ZUILIB::ZSubColorDialog dialog;
                              dialog.setColor(start);
                              return dialog.exec() == 1 ? dialog.selectedColor() : QColor();
                          });
}

void ZPositiveTime::on_FontSizeChange(const QString &text)
{
    m_format.setFontPointSize(text.toInt());
}

void ZPositiveTime::on_fontComboBox_currentFontChanged(const QFont &font)
{
    m_format.setFontFamily(font.family());
}

void ZPositiveTime::on_dateTimeChanged(const QDateTime &moment)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 picked = moment.toSecsSinceEpoch();
    const bool wrongSide = m_mode == 0 ? picked > now : picked < now;
    if (!wrongSide)
        return;
    const QSignalBlocker quiet(m_moment);
    m_moment->setDateTime(QDateTime::fromSecsSinceEpoch(now));
}

void ZPositiveTime::on_TimerModelChange(const QString &text)
{
    const bool relative = text == tr("相对时间");
    m_momentRow->setVisible(!relative);
    m_lengthRow->setVisible(relative);
}

void ZPositiveTime::on_ViewFormatChange(int index)
{
    m_unitTexts1->setVisible(index == 2);
    m_unitTexts2->setVisible(index == 2);
}
