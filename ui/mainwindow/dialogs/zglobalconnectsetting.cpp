#include "zglobalconnectsetting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "zconfiger.h"
#include "znetcontroldev.h"
#include "znetdevmanager.h"

ZGlobalConnectSetting::ZGlobalConnectSetting(QWidget *parent)
    : QWidget(parent)
    , m_tiq(new QCheckBox(tr("默认开启Tiq")))
    , m_address(new QLineEdit)
{
    auto *column = new QVBoxLayout(this);
    auto *splicer = new QGroupBox(tr("拼接器"), this);
    auto *splicerRow = new QHBoxLayout(splicer);
    splicerRow->addWidget(new QLabel(tr("Tiq信号："), splicer));
    splicerRow->addWidget(m_tiq);
    splicerRow->addStretch();
    m_tiq->setObjectName(QStringLiteral("checkBox_zar"));
    auto *console = new QGroupBox(tr("视频控台"), this);
    auto *consoleRow = new QHBoxLayout(console);
    consoleRow->addWidget(new QLabel(tr("IP:"), console));
    consoleRow->addWidget(m_address);
    auto *hint = new QLabel(tr("设备工作在\"网络连接\"方式时设置"), console);
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    consoleRow->addWidget(hint);
    m_address->setObjectName(QStringLiteral("ip"));
    m_validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$")),
        this);
    m_address->setValidator(m_validator);
    column->addWidget(splicer);
    column->addWidget(console);
    column->addStretch();

    ZConfiger *config = ZConfiger::instance();
    m_tiq->setChecked(config->getConfigBool(QStringLiteral("defaultEnableZAR")));
    m_address->setText(config->getConfigString(QStringLiteral("ControlAddress")));
}

void ZGlobalConnectSetting::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    if (m_tiq->isChecked() != config->getConfigBool(QStringLiteral("defaultEnableZAR")))
        settings.insert(QStringLiteral("defaultEnableZAR"), m_tiq->isChecked());
    // Four dotted numbers only: a short form such as "10.1.2" would parse as another address
    QString text = m_address->text().trimmed();
    int position = 0;
    if (text.isEmpty() || m_validator->validate(text, position) == QValidator::Acceptable) {
        const QString address = text.isEmpty() ? QString() : QHostAddress(text).toString();
        config->setConfigValue(QStringLiteral("ControlAddress"), address);
        // The console channel announces itself to the new address and hears only it
        ZNetDevManager *devices = ZNetDevManager::instance();
        if (ZNetControlDev *console = devices ? devices->consoleDevice() : nullptr)
            console->setPeer(address.isEmpty() ? QHostAddress() : QHostAddress(address));
    }
}
