#include "surfaces/dialogs/settings/zglobalprogramset.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/settings/zgroupnetworkbox.h"
#include "base/core/zsystemshutdown.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zglobalprogramset {
// Key and object name of each check box, in the collection order (the shutdown switch last).
const std::pair<const char *, const char *> Checks[] = {
    {"AutoRun", "chkAutoStart"},           {"AutoLoadProject", "chkEnableAutoLoadProject"},
    {"RealAutoPlay", "chkRealCanvasAutoPlay"}, {"ChangeLayout", "chkChangeLayout"},
    {"ProgramSync", "chkProgramSyncMode"}, {"Unattended", "chkUnattended"},
    {"ShutDownEnable", "ckShutDown"},
};

// No white space, no "^", nothing from U+04BB to U+FFFD
const char PasswordPattern[] = "^[^\\s\\^\\x{04BB}-\\x{FFFD}]*$";
const char TipPattern[] = "[^`~!@#$%^&*()+=|{}':;',\\[\\].<>/?~！@#￥%……&*（）——+|{}【】‘；：”“’。，、？]*";
} // namespace zglobalprogramset

using namespace zglobalprogramset;

ZGlobalProgramSet::ZGlobalProgramSet(QWidget *parent)
    : QWidget(parent)
    , m_name(new QLineEdit)
    , m_password(new QLineEdit)
    , m_tip(new QLineEdit)
    , m_weather(new QLineEdit)
    , m_weatherHint(new QLabel)
    , m_shutDownTime(new QTimeEdit)
    , m_unattendedFrame(new QFrame)
    , m_network(new ZGroupNetworkBox)
{
    const QString texts[] = {tr("开机自启动"),         tr("启动时打开最近工程"), tr("打开工程时默认播放"),
                             tr("根据画布模式自动切换布局"), tr("启用节目同步模式"), tr("无人值守"),
                             tr("定时关机，每天时间")};
    auto *basic = new QGroupBox(tr("基础"));
    basic->setObjectName(QStringLiteral("groupBox_2"));
    auto *grid = new QGridLayout(basic);
    m_name->setObjectName(QStringLiteral("lineEdit_deviceName"));
    m_password->setObjectName(QStringLiteral("lineEdit_password"));
    m_tip->setObjectName(QStringLiteral("lineEdit_tip"));
    grid->addWidget(new QLabel(tr("设备名称")), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(tr("密码")), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(new QLabel(tr("提示语")), 2, 0);
    grid->addWidget(m_tip, 2, 1);
    m_weather->setObjectName(QStringLiteral("lineEdit_weatherService"));
    m_weather->setPlaceholderText(QStringLiteral("https://"));
    grid->addWidget(new QLabel(tr("天气服务地址")), 3, 0);
    grid->addWidget(m_weather, 3, 1);
    m_weatherHint->setObjectName(QStringLiteral("label_weatherHint"));
    m_weatherHint->setStyleSheet(QStringLiteral("color: rgb(255, 65, 65);"));
    grid->addWidget(m_weatherHint, 4, 1);

    auto *start = new QGroupBox(tr("启动"));
    start->setObjectName(QStringLiteral("groupBox"));
    auto *rows = new QVBoxLayout(start);
    for (int i = 0; i < 7; ++i) {
        auto *check = new ZUILIB::ZToolButton;
        check->setObjectName(QLatin1String(Checks[i].second));
        check->setText(texts[i]);
        ZUILIB::setCheckBoxStyle(check);
        check->setCheckable(true);
        check->setChecked(ZConfiger::instance()->getConfigBool(QLatin1String(Checks[i].first)));
        if (i == 5) {
            m_unattendedFrame->setObjectName(QStringLiteral("frame"));
            auto *frameRow = new QHBoxLayout(m_unattendedFrame);
            frameRow->setContentsMargins(0, 0, 0, 0);
            frameRow->addWidget(check);
            auto *note = new QLabel(tr("关闭工程时默认不保存且不提醒，编辑工程时建议取消勾选"));
            note->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
            frameRow->addWidget(note);
            rows->addWidget(m_unattendedFrame);
        } else if (i == 6) {
            auto *shutDownRow = new QHBoxLayout;
            shutDownRow->addWidget(check);
            m_shutDownTime->setObjectName(QStringLiteral("timeShutDown"));
            m_shutDownTime->setDisplayFormat(tr("HH:mm:ss"));
            shutDownRow->addWidget(m_shutDownTime);
            shutDownRow->addStretch(1);
            rows->addLayout(shutDownRow);
        } else {
            rows->addWidget(check);
        }
    }
    auto *column = new QVBoxLayout(this);
    column->addWidget(basic);
    column->addWidget(start);
    column->addWidget(m_network);
    column->addStretch(1);

    m_name->setMaxLength(20);
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8(PasswordPattern)), m_password));
    m_tip->setMaxLength(13);
    m_tip->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8(TipPattern)), m_tip));
    ZConfiger *config = ZConfiger::instance();
    m_name->setText(config->getConfigString(QStringLiteral("EquipmentName")));
    m_tip->setText(config->getConfigString(QStringLiteral("ZorvanePasswordTip")));
    m_shutDownTime->setTime(QTime(0, 0).addSecs(config->getConfigInt(QStringLiteral("ShutDownTime"))));
    m_weather->setMaxLength(2048);
    m_weather->setText(config->getConfigString(QStringLiteral("WeatherServiceAddress")));
    const auto showWeatherHint = [this] {
        m_weatherHint->setText(isWeatherAddress(m_weather->text()) ? QString()
                                                                   : tr("须为 http:// 或 https:// 开头的地址，否则不保存"));
        m_weatherHint->setVisible(!m_weatherHint->text().isEmpty());
    };
    connect(m_weather, &QLineEdit::textChanged, this, showWeatherHint);
    showWeatherHint();
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    checkBox(QStringLiteral("ProgramSync"))->hide();
    m_unattendedFrame->hide();
}

bool ZGlobalProgramSet::isWeatherAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

ZUILIB::ZToolButton *ZGlobalProgramSet::checkBox(const QString &key) const
{
    for (const auto &[name, object] : Checks) {
        if (key == QLatin1String(name))
            return findChild<ZUILIB::ZToolButton *>(QLatin1String(object));
    }
    return nullptr;
}

void ZGlobalProgramSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    for (int i = 0; i < 6; ++i) {
        const QString key = QLatin1String(Checks[i].first);
        const bool checked = checkBox(key)->isChecked();
        if (checked != config->getConfigBool(key))
            settings.insert(key, checked);
    }
    const int seconds = QTime(0, 0).secsTo(m_shutDownTime->time());
    if (seconds != config->getConfigInt(QStringLiteral("ShutDownTime")))
        settings.insert(QStringLiteral("ShutDownTime"), seconds);
    ZSystemShutDown *shutDown = ZSystemShutDown::instance();
    if (shutDown)
        shutDown->setShutDownTime(seconds);
    const bool shutDownOn = checkBox(QStringLiteral("ShutDownEnable"))->isChecked();
    if (shutDownOn != config->getConfigBool(QStringLiteral("ShutDownEnable")))
        settings.insert(QStringLiteral("ShutDownEnable"), shutDownOn);
    if (shutDown)
        shutDown->setEnabled(shutDownOn);
    if (!m_name->text().isEmpty() && m_name->text() != config->getConfigString(QStringLiteral("EquipmentName")))
        settings.insert(QStringLiteral("EquipmentName"), m_name->text());
    // The typed password never leaves the page: only its salted hash, or the empty text that
    // removes the password after the entry was edited
    if (!m_password->text().isEmpty())
        settings.insert(QStringLiteral("ZorvanePassword"), ZConfiger::passwordHash(m_password->text()));
    else if (m_passwordEdited)
        settings.insert(QStringLiteral("ZorvanePassword"), QString());
    if (m_tip->text() != config->getConfigString(QStringLiteral("ZorvanePasswordTip")))
        settings.insert(QStringLiteral("ZorvanePasswordTip"), m_tip->text());
    // The weather service is asked at each request: an address that is no web address is kept out
    const QString weather = m_weather->text().trimmed();
    if (isWeatherAddress(weather) && weather != config->getConfigString(QStringLiteral("WeatherServiceAddress")))
        settings.insert(QStringLiteral("WeatherServiceAddress"), weather);
    m_network->getChangedSettings(settings);
}
