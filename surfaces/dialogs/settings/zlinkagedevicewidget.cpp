#include "surfaces/dialogs/settings/zlinkagedevicewidget.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zdevlog.h"
#include "base/core/zfileinimanager.h"
#include "base/core/zservicehooks.h"

ZLinkageDeviceWidget::ZLinkageDeviceWidget(QWidget *parent)
    : ZDialogContentBase(parent)
    , m_modes(new QComboBox)
    , m_set(new QPushButton(tr("设置模式")))
    , m_answerWait(new QTimer(this))
{
    setObjectName(QStringLiteral("ZLinkageDeviceWidget"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    outer->addWidget(frame);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(new QLabel(tr("用户模式："), frame));
    m_modes->setObjectName(QStringLiteral("comboBox"));
    m_modes->setFixedHeight(22);
    for (int mode = 1; mode <= 32; ++mode)
        m_modes->addItem(tr("用户设置 %1").arg(mode));
    row->addWidget(m_modes, 1);
    m_set->setObjectName(QStringLiteral("pushButton"));
    m_set->setFixedHeight(22);
    row->addWidget(m_set);
    setFixedSize(369, 51);
    // Outside 1 to 32 (or missing) no mode is chosen
    const int stored = ZFileIniManager::getValue(QStringLiteral("usermode"), 0).toInt();
    m_modes->setCurrentIndex(stored >= 1 && stored <= 32 ? stored - 1 : -1);
    m_modes->setPlaceholderText(noModeText());
    connect(m_set, &QPushButton::clicked, this, &ZLinkageDeviceWidget::setMode);
    m_answerWait->setSingleShot(true);
    m_answerWait->setInterval(kAnswerWaitMs);
    connect(m_answerWait, &QTimer::timeout, this, [this] { tell(noAnswerText()); });
    connect(ZComDevManager::instance(), &ZComDevManager::splicerModeConfirmed, this, [this](int number) {
        if (number == m_asked)
            m_answerWait->stop();
    });
}

QString ZLinkageDeviceWidget::noSplicerText()
{
    return tr("没有连接拼接器，未设置模式");
}

QString ZLinkageDeviceWidget::noModeText()
{
    return tr("请选择用户模式");
}

QString ZLinkageDeviceWidget::noAnswerText()
{
    return tr("拼接器没有应答，未设置模式");
}

void ZLinkageDeviceWidget::tell(const QString &text)
{
    zDevLog(text);
    ZServiceHooks::tip(ZServiceHooks::WarningTip, tr("设备联动"), text);
}

void ZLinkageDeviceWidget::setMode()
{
    const int index = m_modes->currentIndex();
    if (index < 0) {
        tell(noModeText());
        return;
    }
    m_answerWait->stop();
    if (!ZComDevManager::instance()->setSplicerMode(index)) {
        tell(noSplicerText());
        return;
    }
    m_asked = index + 1;
    m_answerWait->start();
}
