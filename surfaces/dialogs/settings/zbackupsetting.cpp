#include "surfaces/dialogs/settings/zbackupsetting.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "surfaces/shell/widgets/zsettingcheckbox.h"

ZBackupSetting::ZBackupSetting(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_enable(makeSettingCheckBox(QStringLiteral("checkBox"), tr("启动自动备份")))
    , m_interval(new QLineEdit)
{
    auto *group = new QGroupBox(tr("自动备份"), this);
    auto *rows = new QVBoxLayout(group);
    rows->addWidget(m_enable);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(tr("备份间隔"), group));
    m_interval->setObjectName(QStringLiteral("lineEdit_3"));
    m_interval->setValidator(new QIntValidator(0, 99, m_interval));
    line->addWidget(m_interval);
    line->addWidget(new QLabel(tr("分钟"), group));
    line->addStretch(1);
    rows->addLayout(line);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addStretch(1);

    ZConfiger *config = ZConfiger::instance();
    m_enable->setChecked(config->getConfigBool(QStringLiteral("AutoBackup")));
    m_interval->setText(config->getConfigString(QStringLiteral("AutoBackupInterval")));
    m_interval->setEnabled(m_enable->isChecked());
    connect(m_enable, &QAbstractButton::toggled, m_interval, &QWidget::setEnabled);
    connect(m_interval, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_interval->setFocus();
        if (text.toInt() <= 0)
            m_interval->clear();
    });
}

void ZBackupSetting::getParam(void *result)
{
    auto *settings = static_cast<QVariantMap *>(result);
    if (!settings)
        return;
    ZConfiger *config = ZConfiger::instance();
    if (m_enable->isChecked() != config->getConfigBool(QStringLiteral("AutoBackup")))
        settings->insert(QStringLiteral("AutoBackup"), m_enable->isChecked());
    const int typed = m_interval->text().toInt();
    const int stored = config->getConfigInt(QStringLiteral("AutoBackupInterval"));
    const int interval = typed == stored ? typed : (typed > 0 ? typed : 5);
    settings->insert(QStringLiteral("AutoBackupInterval"), interval);
}
