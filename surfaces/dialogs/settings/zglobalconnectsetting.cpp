#include "surfaces/dialogs/settings/zglobalconnectsetting.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "drivers/devices/znetcontroldev.h"
#include "drivers/devices/znetdevmanager.h"
#include "base/core/znetworkadatper.h"
#include "surfaces/shell/widgets/zsettingcheckbox.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace zglobalconnectsetting {
const char ConnectIpv4[] = "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)";
const char ConnectPort[] = "([0-9]|[1-9]\\d|[1-9]\\d{2}|[1-9]\\d{3}|[1-5]\\d{4}|6[0-4]\\d{3}|65[0-4]\\d{2}|655[0-2]\\d|6553[0-5])";

QString connectKey(const char *name)
{
    return QLatin1String(name);
}

QFrame *connectRow(QWidget *parent, const char *name, std::initializer_list<QWidget *> widgets)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return frame;
}

QLabel *connectNote(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    return label;
}

int registerZetaMode()
{
    return qRegisterMetaType<E_ZetaConnectMode>("E_ZetaConnectMode");
}
} // namespace zglobalconnectsetting

using namespace zglobalconnectsetting;

ZGlobalConnectSetting::ZGlobalConnectSetting(QWidget *parent)
    : QWidget(parent)
    , m_tiq(makeSettingCheckBox(QStringLiteral("checkBox_zar"), tr("默认开启Tiq")))
    , m_rym(makeSettingCheckBox(QStringLiteral("checkBox_rym"), tr("默认开启Rym")))
    , m_network(new QRadioButton(tr("网络连接")))
    , m_serial(new QRadioButton(tr("COM连接")))
    , m_mode(new QButtonGroup(this))
    , m_adapter(new QComboBox)
    , m_zetaAddress(new QLineEdit)
    , m_port(new QComboBox)
    , m_baudRate(new QComboBox)
    , m_address(new QLineEdit)
    , m_textPeers(new QLineEdit)
    , m_shutdown(makeSettingCheckBox(QStringLiteral("checkBox_consoleShutdown"), tr("允许控台关机")))
    , m_keys(makeSettingCheckBox(QStringLiteral("checkBox_consoleKeys"), tr("允许控台发送按键")))
    , m_token(new QLineEdit)
    , m_mediaRoot(new QLineEdit)
{
    static const int modeType = registerZetaMode();
    Q_UNUSED(modeType)
    auto *splicer = new QGroupBox(tr("拼接器"), this);
    auto *splicerRows = new QVBoxLayout(splicer);
    splicerRows->addWidget(connectRow(splicer, "frame_Tiq", {new QLabel(tr("Tiq信号：")), m_tiq}));
    m_rymRow = connectRow(splicer, "frame_Rym", {new QLabel(tr("Rym信号：")), m_rym});
    splicerRows->addWidget(m_rymRow);

    m_zetaBlock = new QFrame(splicer);
    m_zetaBlock->setObjectName(QStringLiteral("frame_ZetaConnectFrame"));
    auto *zetaRows = new QVBoxLayout(m_zetaBlock);
    zetaRows->setContentsMargins(0, 0, 0, 0);
    m_network->setObjectName(QStringLiteral("radioButton_netConnect4Zeta"));
    m_serial->setObjectName(QStringLiteral("radioButton_COMConnect4Zeta"));
    m_adapter->setObjectName(QStringLiteral("comboBox_adapter4Zeta"));
    m_zetaAddress->setObjectName(QStringLiteral("lineEdit_ipPort4Zeta"));
    m_zetaAddress->setPlaceholderText(tr("格式: Zeta的IP地址：端口"));
    m_port->setObjectName(QStringLiteral("comboBox_com4Zeta"));
    m_baudRate->setObjectName(QStringLiteral("comboBox_baudRate4Zeta"));
    zetaRows->addWidget(connectRow(m_zetaBlock, "frame_ZetaMode", {new QLabel(tr("连接方式:")), m_network}));
    m_adapterRow = connectRow(m_zetaBlock, "frame_ZetaAdapter", {new QLabel(tr("适配器：")), m_adapter});
    m_ipRow = connectRow(m_zetaBlock, "frame_ZetaIP", {new QLabel(tr("IP地址：")), m_zetaAddress});
    zetaRows->addWidget(m_adapterRow);
    zetaRows->addWidget(m_ipRow);
    zetaRows->addWidget(m_serial);
    m_comRow = connectRow(m_zetaBlock, "frame_ZetaCom",
                   {new QLabel(tr("COM：")), m_port, new QLabel(tr("波特率：")), m_baudRate});
    zetaRows->addWidget(m_comRow);
    splicerRows->addWidget(m_zetaBlock);
    m_mode->addButton(m_network, ZetaConnectNetwork);
    m_mode->addButton(m_serial, ZetaConnectSerial);
    m_mode->setExclusive(true);
    m_network->setChecked(true);

    auto *console = new QGroupBox(tr("视频控台"), this);
    auto *consoleGrid = new QGridLayout(console);
    m_address->setObjectName(QStringLiteral("ip"));
    m_textPeers->setObjectName(QStringLiteral("lineEdit_textCommandPeers"));
    consoleGrid->addWidget(new QLabel(tr("IP:")), 0, 0);
    consoleGrid->addWidget(m_address, 0, 1);
    consoleGrid->addWidget(connectNote(tr("设备工作在\"网络连接\"方式时设置")), 0, 2);
    consoleGrid->addWidget(new QLabel(tr("文本命令地址:")), 1, 0);
    consoleGrid->addWidget(m_textPeers, 1, 1, 1, 2);
    consoleGrid->addWidget(m_shutdown, 2, 0, 1, 3);
    consoleGrid->addWidget(m_keys, 3, 0, 1, 3);

    auto *cloud = new QGroupBox(tr("云平台"), this);
    cloud->setObjectName(QStringLiteral("groupBox_cloud"));
    auto *cloudGrid = new QGridLayout(cloud);
    m_token->setObjectName(QStringLiteral("lineEdit_cloudToken"));
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setPlaceholderText(tr("留空则不修改"));
    m_mediaRoot->setObjectName(QStringLiteral("lineEdit_cloudMediaRoot"));
    cloudGrid->addWidget(new QLabel(tr("云平台令牌:")), 0, 0);
    cloudGrid->addWidget(m_token, 0, 1);
    cloudGrid->addWidget(new QLabel(tr("云平台素材目录:")), 1, 0);
    cloudGrid->addWidget(m_mediaRoot, 1, 1);

    auto *column = new QVBoxLayout(this);
    column->addWidget(splicer);
    column->addWidget(console);
    column->addWidget(cloud);
    column->addStretch(1);

    m_zetaBlock->hide();
    m_validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%1$").arg(QLatin1String(ConnectIpv4))), this);
    m_address->setValidator(m_validator);
    ZConfiger *config = ZConfiger::instance();
    m_address->setText(config->getConfigString(connectKey("ControlAddress")));

    m_zetaAddress->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("%1:%2").arg(QLatin1String(ConnectIpv4), QLatin1String(ConnectPort))), this));
    m_tiq->setChecked(config->getConfigBool(connectKey("defaultEnableZAR")));
    m_rym->setChecked(config->getConfigBool(connectKey("defaultEnableRym")));
    m_rymRow->hide();
    connect(m_mode, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this, [this] {
        m_comRow->setEnabled(!m_network->isChecked());
        m_adapterRow->setEnabled(!m_serial->isChecked());
        m_ipRow->setEnabled(!m_serial->isChecked());
    });
    if (config->getConfigValue<E_ZetaConnectMode>(connectKey("LyraConnectModeWithZeta")) != ZetaConnectNetwork)
        m_serial->setChecked(true);
    else
        m_network->setChecked(true);
    m_comRow->setEnabled(!m_network->isChecked());
    m_zetaAddress->setText(config->getConfigString(connectKey("ZetaOfIpAddressSplitPort")));
    // The box's index is what is stored; the serial link takes its rate
    for (int rate : ZConfigValues::ZetaBaudRates)
        m_baudRate->addItem(QString::number(rate));
    m_baudRate->setCurrentIndex(ZConfigValues::zetaBaudRateIndex(config->getConfigInt(ZConfigKey::LyraBaudRateWithZeta)));
    fillAdapters();
    fillPorts();

    m_textPeers->setText(config->getConfigString(connectKey("TextCommandPeers")));
    m_shutdown->setChecked(config->getConfigBool(connectKey("ConsoleShutdownEnable")));
    m_keys->setChecked(config->getConfigBool(connectKey("ConsoleKeysEnable")));
    m_mediaRoot->setText(config->getConfigString(connectKey("CloudMediaRoot")));
}

void ZGlobalConnectSetting::fillAdapters()
{
    m_adapter->clear();
    QMap<QString, QString> adapters;
    adapterMacAddresses(adapters);
    for (auto it = adapters.cbegin(); it != adapters.cend(); ++it)
        m_adapter->addItem(it.key(), it.value());
    const int stored = m_adapter->findData(ZConfiger::instance()->getConfigString(connectKey("LyraAdapterMacAddressWithZeta")),
                                           Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (stored >= 0)
        m_adapter->setCurrentIndex(stored);
}

void ZGlobalConnectSetting::fillPorts()
{
    m_port->clear();
    m_port->addItem(tr("无"));
    QStringList names;
    serialPortNames(names);
    m_port->addItems(names);
    const int stored = m_port->findText(ZConfiger::instance()->getConfigString(connectKey("LyraCOMNameWithZeta")),
                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_port->setCurrentIndex(stored >= 0 ? stored : 0);
}

bool ZGlobalConnectSetting::normalisePeers(const QString &text, QString *peers)
{
    static const QRegularExpression address(QStringLiteral("^%1$").arg(QLatin1String(ConnectIpv4)));
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!address.match(trimmed).hasMatch())
            return false;
        parts << QHostAddress(trimmed).toString();
    }
    *peers = parts.join(QLatin1Char(','));
    return true;
}

QString ZGlobalConnectSetting::inputProblem(QLineEdit **box) const
{
    QString text = m_address->text().trimmed();
    int position = 0;
    QString problem;
    QLineEdit *fault = nullptr;
    QString peers;
    if (!text.isEmpty() && m_validator->validate(text, position) != QValidator::Acceptable) {
        problem = tr("控制台地址不完整，请输入完整的IP地址!");
        fault = m_address;
    } else if (!normalisePeers(m_textPeers->text(), &peers)) {
        problem = tr("文本指令地址有误，请输入以逗号分隔的IP地址!");
        fault = m_textPeers;
    }
    if (box)
        *box = fault;
    return problem;
}

void ZGlobalConnectSetting::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    if (m_tiq->isChecked() != config->getConfigBool(connectKey("defaultEnableZAR")))
        settings.insert(connectKey("defaultEnableZAR"), m_tiq->isChecked());
    const int mode = m_serial->isChecked() ? ZetaConnectSerial : ZetaConnectNetwork;
    if (mode != config->getConfigInt(connectKey("LyraConnectModeWithZeta")))
        settings.insert(connectKey("LyraConnectModeWithZeta"), mode);
    const QString mac = m_adapter->currentData().toString();
    if (!mac.isEmpty() && mac != config->getConfigString(connectKey("LyraAdapterMacAddressWithZeta")))
        settings.insert(connectKey("LyraAdapterMacAddressWithZeta"), mac);
    const QString zeta = m_zetaAddress->text();
    if (!zeta.isEmpty() && zeta != config->getConfigString(connectKey("ZetaOfIpAddressSplitPort")))
        settings.insert(connectKey("ZetaOfIpAddressSplitPort"), zeta);
    const QString port = m_port->currentText();
    if (!port.isEmpty() && port != config->getConfigString(connectKey("LyraCOMNameWithZeta")))
        settings.insert(connectKey("LyraCOMNameWithZeta"), port);
    const int baud = m_baudRate->currentIndex();
    if (baud != -1 && baud != ZConfigValues::zetaBaudRateIndex(config->getConfigInt(ZConfigKey::LyraBaudRateWithZeta)))
        settings.insert(QLatin1String(ZConfigKey::LyraBaudRateWithZeta), baud);
    if (m_rym->isChecked() != config->getConfigBool(connectKey("defaultEnableRym")))
        settings.insert(connectKey("defaultEnableRym"), m_rym->isChecked());
    collectConsole(settings);
}

void ZGlobalConnectSetting::collectConsole(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    // Four dotted numbers only: a short form such as "10.1.2" would parse as another address
    QString text = m_address->text().trimmed();
    int position = 0;
    if (text.isEmpty() || m_validator->validate(text, position) == QValidator::Acceptable) {
        const QString address = text.isEmpty() ? QString() : QHostAddress(text).toString();
        config->setConfigValue(connectKey("ControlAddress"), address);
        // The console channel greets the new address and hears only it; none when emptied
        ZNetDevManager *devices = ZNetDevManager::instance();
        if (ZNetControlDev *console = devices ? devices->consoleDevice() : nullptr)
            console->setPeer(address.isEmpty() ? QHostAddress() : QHostAddress(address));
    }
    QString peers;
    if (normalisePeers(m_textPeers->text(), &peers) && peers != config->getConfigString(connectKey("TextCommandPeers")))
        settings.insert(connectKey("TextCommandPeers"), peers);
    if (m_shutdown->isChecked() != config->getConfigBool(connectKey("ConsoleShutdownEnable")))
        settings.insert(connectKey("ConsoleShutdownEnable"), m_shutdown->isChecked());
    if (m_keys->isChecked() != config->getConfigBool(connectKey("ConsoleKeysEnable")))
        settings.insert(connectKey("ConsoleKeysEnable"), m_keys->isChecked());
    // The token is a secret: stored here when typed, never carried by a command or shown again
    if (!m_token->text().isEmpty())
        config->setConfigValue(connectKey("CloudPlatformToken"), m_token->text());
    const QString root = m_mediaRoot->text().trimmed();
    if (root != config->getConfigString(connectKey("CloudMediaRoot")))
        settings.insert(connectKey("CloudMediaRoot"), root);
}
