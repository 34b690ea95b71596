#include "kinds/items/clock/zclocksettingdlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/core/zfileinimanager.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
const QString DashFormat = QStringLiteral("yyyy-MM-dd");
const QString SlashFormat = QStringLiteral("dd/MM/yyyy");

QLabel *placedLabel(const QString &text, QWidget *parent, int x, int y, int width)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, width, 22);
    return label;
}

ZUILIB::ZToolButton *checkButton(const char *name, const QString &text, QWidget *parent)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setCheckable(true);
    button->setFixedSize(70, 22);
    return button;
}

QString boldTip(const QString &title, const QString &text)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

ZClockSettingDlg::ZClockSettingDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZClockSettingDlg"));
    setFixedSize(492, 131);

    placedLabel(tr("字体："), this, 10, 10, 60);
    m_fontBox = new QFontComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("fontComboBox"));
    m_fontBox->setEditable(false);
    m_fontBox->setGeometry(80, 10, 181, 24);
    m_fontSize = new QComboBox(this);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setGeometry(266, 10, 60, 24);
    m_fontSize->setView(new QListView(m_fontSize));
    m_fontSize->view()->setStyleSheet(QStringLiteral("QListView::item{min-height:22px;}"));
    m_fontColour = new ZUILIB::ZColorSelectBtn(this);
    m_fontColour->setObjectName(QStringLiteral("pushButton_fontClr"));
    m_fontColour->setGeometry(331, 11, 26, 22);
    m_fontColour->setToolTip(boldTip(tr("字体颜色"), tr("点击设置字体颜色")));
    placedLabel(tr("背景："), this, 367, 10, 40);
    m_backColour = new ZUILIB::ZColorSelectBtn(this);
    m_backColour->setObjectName(QStringLiteral("pushButton_bkgClor"));
    m_backColour->setGeometry(410, 11, 26, 22);
    m_backColour->setToolTip(boldTip(tr("背景颜色"), tr("点击设置背景颜色")));

    placedLabel(tr("日期风格："), this, 10, 40, 70);
    m_dateFormat = new QComboBox(this);
    m_dateFormat->setObjectName(QStringLiteral("comboBox_dateFmt"));
    m_dateFormat->setGeometry(80, 40, 181, 24);

    placedLabel(tr("固定文字："), this, 10, 70, 70);
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(QStringLiteral("lineEdit_prefix"));
    m_prefix->setGeometry(80, 70, 291, 24);
    m_prefix->setToolTip(boldTip(tr("固定文字"), tr("在日期之前添加一段文本")));

    auto *parts = new QWidget(this);
    parts->setGeometry(10, 100, 470, 24);
    auto *partsRow = new QHBoxLayout(parts);
    partsRow->setContentsMargins(0, 0, 0, 0);
    m_date = checkButton("checkBox_date", tr("日期"), parts);
    m_time = checkButton("checkBox_time", tr("时间"), parts);
    m_lunar = checkButton("checkBox_lunarDate", tr("农历"), parts);
    m_week = checkButton("checkBox_week", tr("星期"), parts);
    for (ZUILIB::ZToolButton *part : {m_date, m_time, m_lunar, m_week})
        partsRow->addWidget(part);
    partsRow->addStretch();

    // Below the shown area: they carry the stored values through
    placedLabel(tr("宽："), this, 10, 140, 30);
    m_width = new QLineEdit(QStringLiteral("500"), this);
    m_width->setObjectName(QStringLiteral("lineEdit_width"));
    m_width->setGeometry(40, 140, 60, 22);
    placedLabel(tr("高："), this, 110, 140, 30);
    m_height = new QLineEdit(QStringLiteral("30"), this);
    m_height->setObjectName(QStringLiteral("lineEdit_height"));
    m_height->setGeometry(140, 140, 60, 22);
    m_multiLine = checkButton("checkBox_multiline", tr("多行"), this);
    m_multiLine->move(210, 140);
    placedLabel(tr("时差："), this, 10, 170, 40);
    m_dayDiff = new QSpinBox(this);
    m_dayDiff->setObjectName(QStringLiteral("spinBox_dayDiff"));
    m_dayDiff->setRange(0, 99);
    m_dayDiff->setGeometry(50, 170, 50, 22);
    placedLabel(tr("天"), this, 104, 170, 20);
    m_timeDiff = new QTimeEdit(this);
    m_timeDiff->setObjectName(QStringLiteral("timeEdit_timeDiff"));
    m_timeDiff->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_timeDiff->setGeometry(126, 170, 80, 22);
    m_advance = new QRadioButton(tr("超前"), this);
    m_advance->setObjectName(QStringLiteral("radioButton_advance"));
    m_advance->setGeometry(210, 170, 60, 22);
    m_advance->setChecked(true);
    m_delay = new QRadioButton(tr("滞后"), this);
    m_delay->setObjectName(QStringLiteral("radioButton_delay"));
    m_delay->setGeometry(270, 170, 60, 22);
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(m_advance);
    m_modeGroup->addButton(m_delay);

    m_fontSize->addItems({QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("50"), QStringLiteral("70"),
                          QStringLiteral("100")});
    m_fontSize->setValidator(new QIntValidator(1, 300, m_fontSize));
    const QImage unchecked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_notcheck_dis_nor_hot_pre.png"));
    const QImage checked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_check_dis_nor_hot_pre.png"));
    for (ZUILIB::ZToolButton *part : {m_date, m_time, m_lunar, m_week})
        ZUILIB::setIndicatorImages(part, unchecked, checked);
    const int language = ZFileIniManager::getValue(QStringLiteral("Language"), 0).toInt();
    const QDate today = QDate::currentDate();
    m_dateFormat->addItem(today.toString(DashFormat));
    m_dateFormat->addItem(today.toString(SlashFormat));
    if (language == 0)
        m_dateFormat->addItem(today.toString(chineseDateFormat()));
    if (language == 1)
        m_lunar->hide();
    m_backColour->setColor(Qt::white);
    m_backColour->setImage(QStringLiteral(":/subtitledialog/Resources/subtitledialog/icon_bgcolor.png"), 4);
    m_fontColour->setImage(QStringLiteral(":/subtitledialog/Resources/subtitledialog/FColor.png"), 4);
}

QString ZClockSettingDlg::chineseDateFormat() const
{
    return QStringLiteral("yyyy") + tr("年") + QStringLiteral("MM") + tr("月") + QStringLiteral("dd") + tr("日");
}

void ZClockSettingDlg::setParam(void *param)
{
    auto *record = static_cast<st_ClockMediaStru *>(param);
    if (!record || m_record)
        return;
    m_record = record;
    m_date->setChecked(record->_bDate);
    m_time->setChecked(record->_bTime);
    m_lunar->setChecked(record->_bLunarDate);
    m_week->setChecked(record->_bWeek);
    const int entry = record->_fmtOfDate.contains(QLatin1Char('-')) ? 0
                      : record->_fmtOfDate.contains(QLatin1Char('/')) ? 1
                                                                       : 2;
    m_dateFormat->setCurrentIndex(entry < m_dateFormat->count() ? entry : -1);
    m_prefix->setText(record->_prefixStr);
    m_fontBox->setCurrentFont(record->font);
    m_fontSize->setCurrentText(QString::number(record->font.pointSize()));
    m_fontColour->setColor(record->_color);
    m_backColour->setColor(record->_bkgColor);
    m_width->setText(QString::number(record->_iWidth));
    m_height->setText(QString::number(record->_iHeight));
    m_multiLine->setChecked(record->_bMultiLine);
    m_dayDiff->setValue(record->_iDayDiff);
    m_timeDiff->setTime(record->_timeDiff);
    (record->_bAdvance ? m_advance : m_delay)->setChecked(true);

    connect(m_backColour, &QPushButton::clicked, this, &ZClockSettingDlg::onSelectBackgroundColor);
    connect(m_fontColour, &QPushButton::clicked, this, &ZClockSettingDlg::onSelectFontColor);
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        // The family and its style, the size as the size box set it
        const int size = m_record->font.pointSize();
        m_record->font = font;
        if (size > 0)
            m_record->font.setPointSize(size);
    });
    connect(m_fontSize, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (ok && size > 0)
            m_record->font.setPointSize(qMin(size, 100));
    });
    connect(m_dayDiff, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZClockSettingDlg::onDayDiffChanged);
    connect(m_timeDiff, &QTimeEdit::timeChanged, this, &ZClockSettingDlg::onTimeDiffChanged);
    connect(m_modeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &ZClockSettingDlg::onTimeDiffModeChanged);
    connect(m_dateFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZClockSettingDlg::onTimeFormatChanged);
    for (ZUILIB::ZToolButton *part : {m_date, m_time, m_lunar, m_week})
        connect(part, &QAbstractButton::toggled, this, &ZClockSettingDlg::onTimeFormatChanged);
    connect(m_prefix, &QLineEdit::textChanged, this, &ZClockSettingDlg::onTimeFormatChanged);
}

QString ZClockSettingDlg::chosenDateFormat() const
{
    switch (m_dateFormat->currentIndex()) {
    case 0:
        return DashFormat;
    case 1:
        return SlashFormat;
    case 2:
        return chineseDateFormat();
    default:
        return QString();
    }
}

void ZClockSettingDlg::getParam(void *result)
{
    auto *record = static_cast<st_ClockMediaStru *>(result);
    if (!record)
        return;
    record->_fmtOfDate.clear();
    if (m_date->isChecked())
        record->_fmtOfDate = chosenDateFormat();
    record->_prefixStr = m_prefix->text();
    record->_iWidth = m_width->text().toInt();
    record->_iHeight = m_height->text().toInt();
    record->_bMultiLine = m_multiLine->isChecked();
    record->_iDayDiff = m_dayDiff->value();
    record->_timeDiff = m_timeDiff->time();
    record->_bAdvance = m_advance->isChecked();
    record->_bWeek = m_week->isChecked();
    record->_bDate = m_date->isChecked();
    record->_bTime = m_time->isChecked();
    record->_bLunarDate = m_lunar->isChecked();
    if (m_record && m_record != record) {
        record->font = m_record->font;
        record->_color = m_record->_color;
        record->_bkgColor = m_record->_bkgColor;
    }
}

QColor ZClockSettingDlg::pickColour(const QColor &start)
{
    ZUILIB::ZSubColorDialog dialog;
    dialog.setColor(start);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

void ZClockSettingDlg::onSelectBackgroundColor()
{
    if (!m_record)
        return;
    const QColor colour = pickColour(m_record->_bkgColor);
    if (!colour.isValid())
        return;
    m_record->_bkgColor = colour;
    m_backColour->setColor(colour);
}

void ZClockSettingDlg::onSelectFontColor()
{
    if (!m_record)
        return;
    const QColor colour = pickColour(m_record->_color);
    if (!colour.isValid())
        return;
    m_record->_color = colour;
    m_fontColour->setColor(colour);
}

void ZClockSettingDlg::onDayDiffChanged(int days)
{
    if (m_record)
        m_record->_iDayDiff = days;
}

void ZClockSettingDlg::onTimeDiffChanged(const QTime &time)
{
    if (m_record)
        m_record->_timeDiff = time;
}

void ZClockSettingDlg::onTimeDiffModeChanged(QAbstractButton *button)
{
    if (m_record)
        m_record->_bAdvance = button == m_advance;
}

void ZClockSettingDlg::onTimeFormatChanged()
{
    if (!m_record)
        return;
    m_record->_bDate = m_date->isChecked();
    m_record->_bTime = m_time->isChecked();
    m_record->_bLunarDate = m_lunar->isChecked();
    m_record->_bWeek = m_week->isChecked();
    m_record->_prefixStr = m_prefix->text();
    m_record->_fmtOfDate = m_date->isChecked() ? chosenDateFormat() : QString();
}
