#include "surfaces/dialogs/settings/zgroupnetworkbox.h"

#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "platform/zconfig/zconfiger.h"

ZGroupNetworkBox::ZGroupNetworkBox(QWidget *parent)
    : QGroupBox(tr("组网"), parent)
    , m_key(new QLineEdit)
    , m_address(new QLineEdit)
    , m_port(new QSpinBox)
    , m_peerPorts(new QLineEdit)
    , m_program(new QLineEdit)
{
    setObjectName(QStringLiteral("groupBox_network"));
    m_key->setObjectName(QStringLiteral("lineEdit_groupKey"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(tr("未设置时不与其他主机组网"));
    m_address->setObjectName(QStringLiteral("lineEdit_networkAddress"));
    m_port->setObjectName(QStringLiteral("spinBox_networkPort"));
    m_port->setRange(1024, 65535);
    m_peerPorts->setObjectName(QStringLiteral("lineEdit_peerPorts"));
    m_peerPorts->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,5}(,[0-9]{1,5})*$")), m_peerPorts));
    m_program->setObjectName(QStringLiteral("lineEdit_programName"));
    m_program->setMaxLength(32);
    m_program->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]*$")), m_program));
    // Two fields a row: the page has room for three rows at the fields' own height, not five
    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    const struct
    {
        const char *label;
        QWidget *field;
        int row, column;
    } cells[] = {{QT_TR_NOOP("组网密钥"), m_key, 0, 0},     {QT_TR_NOOP("程序名"), m_program, 0, 2},
                 {QT_TR_NOOP("本机地址"), m_address, 1, 0}, {QT_TR_NOOP("端口"), m_port, 1, 2},
                 {QT_TR_NOOP("对端端口"), m_peerPorts, 2, 0}};
    for (const auto &cell : cells) {
        grid->addWidget(new QLabel(tr(cell.label)), cell.row, cell.column);
        grid->addWidget(cell.field, cell.row, cell.column + 1);
        // Never squeezed below what its text needs
        cell.field->setMinimumHeight(cell.field->sizeHint().height());
    }
    auto *note = new QLabel(tr("重启程序后生效"));
    note->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    grid->addWidget(note, 2, 2, 1, 2);

    ZConfiger *config = ZConfiger::instance();
    m_address->setText(config->getConfigString(QStringLiteral("SDNetworkInterface")));
    m_port->setValue(config->getConfigInt(QStringLiteral("SDNetworkPort")));
    m_peerPorts->setText(config->getConfigString(QStringLiteral("SDNetworkPeerPorts")));
    m_program->setText(config->getConfigString(QStringLiteral("SDNetworkProgram")));
    connect(m_key, &QLineEdit::textEdited, this, [this] { m_keyEdited = true; });
}

void ZGroupNetworkBox::getChangedSettings(QVariantMap &settings) const
{
    ZConfiger *config = ZConfiger::instance();
    // The key is reported only when typed; an emptied one leaves the group
    if (m_keyEdited)
        settings.insert(QStringLiteral("GroupKey"), m_key->text());
    const QString address = m_address->text().trimmed();
    if (!QHostAddress(address).isNull() && address != config->getConfigString(QStringLiteral("SDNetworkInterface")))
        settings.insert(QStringLiteral("SDNetworkInterface"), address);
    if (m_port->value() != config->getConfigInt(QStringLiteral("SDNetworkPort")))
        settings.insert(QStringLiteral("SDNetworkPort"), m_port->value());
    const QString ports = m_peerPorts->text();
    if (!ports.isEmpty() && ports != config->getConfigString(QStringLiteral("SDNetworkPeerPorts")))
        settings.insert(QStringLiteral("SDNetworkPeerPorts"), ports);
    const QString program = m_program->text();
    if (!program.isEmpty() && program != config->getConfigString(QStringLiteral("SDNetworkProgram")))
        settings.insert(QStringLiteral("SDNetworkProgram"), program);
}
