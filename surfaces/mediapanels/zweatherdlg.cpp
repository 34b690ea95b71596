#include "surfaces/mediapanels/zweatherdlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "kinds/items/weather/cmdweathersetting.h"
#include "kinds/items/weather/st_weathermediastru.h"
#include "kinds/items/weather/zcitykeymap.h"
#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "kinds/items/weather/zparseweatherdata.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "surfaces/mediapanels/ztextformatrow.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "kinds/items/weather/zweathermediaitem.h"

namespace {
const char *const WeatherCityKeyFile = ":/mediaitem/Resources/mediaItem/citykeys.txt";
constexpr int WeatherFixedTextLimit = 50;
constexpr int WeatherReplyWaitMs = 3000;
constexpr int WeatherSmallestPointSize = 10;
constexpr int WeatherLargestPointSize = 100;
const char *const WeatherBoxItemStyle = "QComboBox QAbstractItemView::item { min-height: 22px; }";
} // namespace

ZWeatherDlg::ZWeatherDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    m_capitals = QStringList{"北京", "上海", "天津", "重庆", "哈尔滨", "长春", "沈阳", "呼和浩特",
                             "石家庄", "太原", "西安", "济南", "乌鲁木齐", "拉萨", "西宁", "兰州",
                             "银川", "郑州", "南京", "武汉", "杭州", "合肥", "福州", "南昌",
                             "长沙", "贵阳", "成都", "广州", "昆明", "南宁", "海口", "香港"};
    m_provinces = QStringList{"北京", "上海", "天津", "重庆", "黑龙江", "吉林", "辽宁", "内蒙古",
                              "河北", "山西", "陕西", "山东", "新疆", "西藏", "青海", "甘肃",
                              "宁夏", "河南", "江苏", "湖北", "浙江", "安徽", "福建", "江西",
                              "湖南", "贵州", "四川", "广东", "云南", "广西", "海南"};
    buildForm();
    m_sizeValidator = new QIntValidator(1, 300, this);
    m_fontSize->addItems({"10", "30", "50", "70", "100"});
    m_fontSize->setValidator(m_sizeValidator);
    initControls();
    loadCityKeys();
    for (int i = 0; i < m_provinces.size(); ++i)
        addProvinceCities(m_capitals.at(i), m_capitals.at(i + 1), i);
    on_ProviceChange(tr("北京"));
    m_cityBox->setCurrentText(QStringLiteral("北京"));

    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_textColor), static_cast<QAbstractButton *>(m_backColor),
                                    static_cast<QAbstractButton *>(m_bold), static_cast<QAbstractButton *>(m_italic),
                                    static_cast<QAbstractButton *>(m_underline)})
        connect(button, &QAbstractButton::clicked, this, &ZWeatherDlg::on_btn_clicked);
    connect(m_fontBox, &QFontComboBox::currentFontChanged, this, &ZWeatherDlg::on_fontComboBox_currentFontChanged);
    connect(m_fontSize, &QComboBox::currentTextChanged, this, &ZWeatherDlg::on_FontSizeChange);
    connect(m_provinceBox, QOverload<const QString &>::of(&QComboBox::currentIndexChanged), this,
            &ZWeatherDlg::on_ProviceChange);
}

ZWeatherDlg::~ZWeatherDlg() = default;

void ZWeatherDlg::buildForm()
{
    setObjectName(QStringLiteral("ZWeatherDlg"));
    resize(411, 270);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *rows = new QVBoxLayout(this);
    rows->setSpacing(9);
    rows->setContentsMargins(0, 0, 0, 0);

    auto *look = new QHBoxLayout;
    look->setSpacing(9);
    ztextformatrow::fontBoxes(this, QString::fromLatin1(WeatherBoxItemStyle), m_fontBox, m_fontSize);
    m_textColor = new ZUILIB::ZColorSelectBtn(this);
    m_textColor->setObjectName(QStringLiteral("btnFColor"));
    m_textColor->setFixedSize(26, 22);
    auto makeToggle = [this](const char *name, const QString &tip) {
        auto *button = new ZUILIB::ZToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setFixedSize(26, 22);
        button->setToolTip(tip);
        return button;
    };
    m_bold = makeToggle("btnBold", tr("加粗"));
    m_bold->setText(QStringLiteral("B"));
    m_italic = makeToggle("btnItal", tr("斜体"));
    m_italic->setText(QStringLiteral("I"));
    m_underline = makeToggle("btnUnder", tr("下划线"));
    m_underline->setText(QStringLiteral("U"));
    auto *backLabel = new QLabel(tr("背景："), this);
    backLabel->setObjectName(QStringLiteral("label_6"));
    backLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    backLabel->setMaximumWidth(80);
    m_backColor = new ZUILIB::ZColorSelectBtn(this);
    m_backColor->setObjectName(QStringLiteral("btnBKColor"));
    m_backColor->setFixedSize(26, 22);
    m_backColor->setToolTip(tr("背景颜色"));
    for (QWidget *widget : {static_cast<QWidget *>(m_fontBox), static_cast<QWidget *>(m_fontSize),
                            static_cast<QWidget *>(m_textColor), static_cast<QWidget *>(m_bold),
                            static_cast<QWidget *>(m_italic), static_cast<QWidget *>(m_underline),
                            static_cast<QWidget *>(backLabel), static_cast<QWidget *>(m_backColor)})
        look->addWidget(widget);
    rows->addLayout(look);

    // One line: a check box, "固定文字" and the line's fixed text (the place line: province and city).
    auto addLine = [this, rows](const char *checkName, const QString &caption, const char *labelName) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *check = new ZUILIB::ZToolButton(this);
        check->setText(caption);
        check->setObjectName(QString::fromLatin1(checkName));
        check->setMinimumWidth(120);
        auto *label = new QLabel(tr("固定文字"), this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setFixedHeight(24);
        line->addWidget(check);
        line->addWidget(label);
        rows->addLayout(line);
        return std::make_pair(check, line);
    };
    // A value line: its check box, "固定文字" and the fixed text in front of the value.
    auto addValueLine = [this, &addLine](const char *checkName, const QString &caption, const char *labelName,
                                         const char *editName, const QString &start, ZUILIB::ZToolButton *&check,
                                         QLineEdit *&edit) {
        auto line = addLine(checkName, caption, labelName);
        check = line.first;
        edit = new QLineEdit(start, this);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setFixedWidth(220);
        line.second->addWidget(edit);
    };
    auto place = addLine("chWeather", tr("天气"), "label_4");
    m_place = place.first;
    m_provinceBox = new QComboBox(this);
    m_provinceBox->setObjectName(QStringLiteral("ProviceBox"));
    m_provinceBox->setFixedWidth(108);
    m_provinceBox->setStyleSheet(QString::fromLatin1(WeatherBoxItemStyle));
    m_cityBox = new QComboBox(this);
    m_cityBox->setObjectName(QStringLiteral("CityBox"));
    m_cityBox->setFixedWidth(105);
    m_cityBox->setStyleSheet(QString::fromLatin1(WeatherBoxItemStyle));
    place.second->addWidget(m_provinceBox);
    place.second->addWidget(m_cityBox);
    addValueLine("chTemp", tr("温度"), "label_5", "TempEdit", tr("温度："), m_temp, m_tempText);
    addValueLine("chWind", tr("风力"), "label_7", "WindEdit", tr("风力："), m_wind, m_windText);
    addValueLine("chHumidity", tr("湿度"), "label_8", "HumidityEdit", tr("湿度："), m_humidity, m_humidityText);
    addValueLine("chPM", tr("空气指数"), "label_9", "PMEdit", QStringLiteral("PM2.5："), m_pm, m_pmText);
    addValueLine("chWear", tr("穿衣指数"), "label_10", "WearEdit", tr("穿衣指数："), m_wear, m_wearText);

    auto *last = new QHBoxLayout;
    last->setSpacing(6);
    m_oneLine = new ZUILIB::ZToolButton(this);
    m_oneLine->setText(tr("单行显示"));
    m_oneLine->setObjectName(QStringLiteral("MorecheckBox"));
    m_oneLine->setMinimumWidth(120);
    last->addWidget(m_oneLine);
    last->addSpacerItem(new QSpacerItem(28, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(last);
}

void ZWeatherDlg::initControls()
{
    const QImage unchecked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_notcheck_dis_nor_hot_pre.png"));
    const QImage checked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_check_dis_nor_hot_pre.png"));
    for (ZUILIB::ZToolButton *check : {m_oneLine, m_place, m_temp, m_wind, m_humidity, m_pm, m_wear}) {
        check->setCheckable(true);
        ZUILIB::setIndicatorImages(check, unchecked, checked);
    }
    // The look buttons: one picture per checked state
    ZUILIB::setCheckedImageFiles(m_bold, QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_wenzijiacu_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_selwenzijiacu_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_italic, QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_wenzixieti_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_selwenzixieti_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_underline,
                                 QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_wenzixiahuaxian_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_selwenzixiahuaxian_dis_nor_hot_pre.png"));
    for (ZUILIB::ZToolButton *button : {m_bold, m_italic, m_underline})
        button->setText(QString());
    m_textColor->setImage(QStringLiteral(":/subtitledialog/Resources/subtitledialog/FColor.png"), 4);
    m_provinceBox->addItems(m_provinces);
    for (QLineEdit *edit : {m_tempText, m_windText, m_wearText, m_pmText, m_humidityText})
        edit->setMaxLength(WeatherFixedTextLimit);
    m_backColor->setColor(Qt::white);
    m_backColor->setImage(QStringLiteral(":/subtitledialog/Resources/subtitledialog/icon_bgcolor.png"), 4);
}

void ZWeatherDlg::loadCityKeys()
{
    QFile file(QString::fromLatin1(WeatherCityKeyFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString table = QString::fromUtf8(file.readAll());
    for (const QString &entry : table.split(QLatin1Char(','))) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // An entry without a colon (an empty one after a trailing comma too) is skipped
        if (parts.size() < 2)
            continue;
        QString key = parts.at(0);
        QString name = parts.at(1);
        key.remove(QLatin1Char('"'));
        name.remove(QLatin1Char('"'));
        key = key.trimmed();
        if (!m_cityKeys.contains(name))
            m_cityKeys.insert(name, key);
    }
}

void ZWeatherDlg::addProvinceCities(const QString &capital, const QString &nextCapital, int province)
{
    const qlonglong low = m_cityKeys.value(capital).toLongLong();
    const qlonglong high = m_cityKeys.value(nextCapital).toLongLong();
    QStringList cities;
    for (auto it = m_cityKeys.constBegin(); it != m_cityKeys.constEnd(); ++it) {
        const qlonglong key = it.value().toLongLong();
        if (key >= low && key < high)
            cities << it.key();
    }
    m_provinceCities.insert(province, cities);
}

void ZWeatherDlg::on_ProviceChange(const QString &name)
{
    const int province = m_provinces.indexOf(name);
    if (!m_provinceCities.contains(province))
        return;
    m_cityBox->clear();
    m_cityBox->addItems(m_provinceCities.value(province));
}

void ZWeatherDlg::selectCity(const QString &name)
{
    int province = 0;
    for (auto it = m_provinceCities.constBegin(); it != m_provinceCities.constEnd(); ++it) {
        if (it.value().contains(name))
            province = it.key();
    }
    const QString provinceName = m_provinces.value(province);
    {
        // The box's own signal would refill the cities once more; one refill is enough
        const QSignalBlocker quiet(m_provinceBox);
        m_provinceBox->setCurrentText(provinceName);
    }
    on_ProviceChange(provinceName);
    const int city = m_cityBox->findText(name);
    if (city >= 0)
        m_cityBox->setCurrentIndex(city);
}

void ZWeatherDlg::setParam(void *param)
{
    m_item = static_cast<ZWeatherMediaItem *>(param);
    if (!m_item)
        return;
    const st_WeatherMediaStru &record = m_item->settings();
    m_format.setFont(record.font);
    m_format.setBackground(QBrush(record._bkgColor));
    m_format.setForeground(QBrush(record._color));
    m_fontSize->setEditText(QString::number(record.font.pointSize()));
    m_oneLine->setChecked(!record._bMultiLine);
    m_bold->setChecked(record.font.bold());
    m_italic->setChecked(record.font.italic());
    m_underline->setChecked(record.font.underline());
    m_tempText->setText(record._preTemp);
    m_windText->setText(record._preWind);
    m_wearText->setText(record._preWear);
    m_pmText->setText(record._prePM25);
    m_humidityText->setText(record._preHumidity);
    selectCity(record._strPlace);
    m_humidity->setChecked(record._bHumidityShow);
    m_pm->setChecked(record._bPM25Show);
    m_temp->setChecked(record._bTempShow);
    m_wear->setChecked(record._bWearShow);
    m_wind->setChecked(record._bWindShow);
    m_place->setChecked(record._bPlaceShow);
    {
        // Showing the record's font must not change the look read back
        const QSignalBlocker quiet(m_fontBox);
        m_fontBox->setCurrentFont(record.font);
    }
    m_backColor->setColor(record._bkgColor);
    m_textColor->setColor(record._color);
}

void ZWeatherDlg::getParam(void *result)
{
    auto *record = static_cast<st_WeatherMediaStru *>(result);
    if (!record)
        return;
    record->_color = m_format.foreground().color();
    record->_bkgColor = m_format.background().color();
    record->_bMultiLine = !m_oneLine->isChecked();
    record->_bHumidityShow = m_humidity->isChecked();
    record->_bPM25Show = m_pm->isChecked();
    record->_bTempShow = m_temp->isChecked();
    record->_bWearShow = m_wear->isChecked();
    record->_bWindShow = m_wind->isChecked();
    record->_bPlaceShow = m_place->isChecked();
    record->_strPlace = m_cityBox->currentText().trimmed();
    record->_preTemp = m_tempText->text().trimmed();
    record->_preWind = m_windText->text().trimmed();
    record->_preWear = m_wearText->text().trimmed();
    record->_prePM25 = m_pmText->text().trimmed();
    record->_preHumidity = m_humidityText->text().trimmed();
    if (m_format.font().pointSize() < WeatherSmallestPointSize) {
        QFont font = m_format.font();
        font.setPointSize(WeatherSmallestPointSize);
        m_format.setFont(font);
    }
    record->font = m_format.font();
}

void ZWeatherDlg::onApply()
{
    if (!m_item)
        return;
    st_WeatherMediaStru record = m_item->settings();
    getParam(&record);
    const QString key = ZCityKeyMap::key(record._strPlace);
    if (key.isEmpty())
        ZTipDlg::warning(this, tr("天气设置"), tr("地点输入有误！"), ZTipDlg::Ok);
    // The frame's buttons stay off while the reply is awaited (events run meanwhile)
    QList<QPointer<QAbstractButton>> frozen;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *frame = qobject_cast<ZFrameDialog *>(up)) {
            for (ZFrameDialog::StandardButton which : {ZFrameDialog::Ok, ZFrameDialog::Cancel, ZFrameDialog::Apply}) {
                QAbstractButton *button = frame->button(which);
                if (button && button->isEnabled()) {
                    button->setEnabled(false);
                    frozen << button;
                }
            }
            break;
        }
    }
    // Through the setting command, so that the hosts that mirror this one apply the same record;
    // the command fetches for the record's city and applies the filled record to the item
    ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::WeatherSetting(m_item, record)));
    for (const QPointer<QAbstractButton> &button : qAsConst(frozen)) {
        if (button)
            button->setEnabled(true);
    }
}

QColor ZWeatherDlg::pickColor(const QColor &start)
{
    ZUILIB::ZSubColorDialog dialog(this);
    dialog.setColor(start);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

void ZWeatherDlg::on_btn_clicked()
{
    ztextformatrow::apply(sender(), {m_textColor, m_backColor, m_bold, m_italic, m_underline}, m_format,
                          [this](const QColor &start) { return pickColor(start); });
}

void ZWeatherDlg::on_FontSizeChange(const QString &text)
{
    const int size = qMin(text.toInt(), WeatherLargestPointSize);
    // A point size must be positive: anything less stands for "below 10" until the result is read
    QFont font = m_format.font();
    font.setPointSize(qMax(1, size));
    m_format.setFont(font);
}

void ZWeatherDlg::on_fontComboBox_currentFontChanged(const QFont &font)
{
    m_format.setFontFamily(font.family());
}

QAbstractButton *ZWeatherDlg::checkBox(const QString &name) const
{
    return findChild<ZUILIB::ZToolButton *>(name);
}

QLineEdit *ZWeatherDlg::fixedText(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}
