#include "surfaces/dialogs/settings/zglobaloscset.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "drivers/external/osc/zosc.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zglobaloscset {
// While typing: digits only and never above the top; a text that ends below the bottom becomes it.
class PortIntValidator : public QIntValidator
{
public:
    PortIntValidator(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) {}

    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        bool ok = false;
        const qint64 value = input.toLongLong(&ok, 10);
        if (!ok || input.startsWith(QLatin1Char('+')) || input.startsWith(QLatin1Char('-')))
            return Invalid;
        if (value < bottom())
            return Intermediate;
        return value <= top() ? Acceptable : Invalid;
    }
    void fixup(QString &input) const override { input = QString::number(bottom()); }
};
} // namespace zglobaloscset

ZGlobalOscSet::ZGlobalOscSet(QWidget *parent)
    : QWidget(parent)
    , m_enable(new ZUILIB::ZToolButton)
    , m_port(new QLineEdit)
{
    auto *group = new QGroupBox(tr("OSC输入"), this);
    auto *row = new QHBoxLayout(group);
    m_enable->setObjectName(QStringLiteral("checkBox"));
    m_enable->setText(tr("接收OSC输入"));
    ZUILIB::setCheckBoxStyle(m_enable);
    m_enable->setCheckable(true);
    row->addWidget(m_enable);
    row->addWidget(new QLabel(tr("，端口："), group));
    m_port->setObjectName(QStringLiteral("lineEdit"));
    m_port->setFixedWidth(100);
    m_port->setValidator(new zglobaloscset::PortIntValidator(1025, 65535, this));
    row->addWidget(m_port);
    row->addStretch(1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addStretch(1);
    ZConfiger *config = ZConfiger::instance();
    m_port->setText(QString::number(config->getConfigInt(QStringLiteral("OSCInPort"))));
    m_enable->setChecked(config->getConfigBool(QStringLiteral("OSCInEnable")));
}

void ZGlobalOscSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    const uint port = m_port->text().toUInt();
    bool changed = false;
    if (int(port) != config->getConfigInt(QStringLiteral("OSCInPort"))) {
        config->setConfigValue(QStringLiteral("OSCInPort"), int(port));
        changed = true;
    }
    if (m_enable->isChecked() != config->getConfigBool(QStringLiteral("OSCInEnable"))) {
        settings.insert(QStringLiteral("OSCInEnable"), m_enable->isChecked());
        changed = true;
    }
    if (!changed)
        return;
    ZOsc *osc = ZOsc::instance();
    osc->close();
    if (m_enable->isChecked())
        osc->open();
}
