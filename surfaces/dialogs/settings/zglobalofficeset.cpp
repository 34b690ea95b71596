#include "surfaces/dialogs/settings/zglobalofficeset.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zconsttables.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zglobalofficeset {
// The stored size; "默认", a missing value and one that is no size read as -1 x -1, as the
// PowerPoint kind takes them
QSize storedResolution()
{
    const QSize stored = ZConfiger::instance()->getConfigSize(ZConfigKey::PPTDefaultResolution);
    return stored.isEmpty() ? QSize(-1, -1) : stored;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1*%2").arg(size.width()).arg(size.height());
}

QSpinBox *sideBox(const QString &name)
{
    auto *box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(100, 15360);
    box->setFixedSize(86, 22);
    return box;
}

ZUILIB::ZToolButton *checkButton(const QString &name, const QString &text)
{
    auto *check = new ZUILIB::ZToolButton;
    check->setObjectName(name);
    check->setText(text);
    ZUILIB::setCheckBoxStyle(check);
    check->setCheckable(true);
    return check;
}
} // namespace zglobalofficeset

using namespace zglobalofficeset;

ZGlobalOfficeSet::ZGlobalOfficeSet(QWidget *parent)
    : QWidget(parent)
    , m_resolution(new QComboBox)
    , m_custom(new QFrame)
    , m_width(sideBox(QStringLiteral("spinBoxW")))
    , m_height(sideBox(QStringLiteral("spinBoxH")))
    , m_animation(new QComboBox)
    , m_showMode(checkButton(QStringLiteral("chkPPTShowMode"), tr("默认使用动画模式启动PPT")))
    , m_arrowTurning(checkButton(QStringLiteral("chkKeyboardUpDownTurningPage"), tr("启用方向键翻页office文档")))
{
    auto *group = new QGroupBox(tr("Office设置"), this);
    group->setObjectName(QStringLiteral("groupBox_3"));
    auto *grid = new QGridLayout(group);
    m_resolution->setObjectName(QStringLiteral("cbPPTDefaultResolution"));
    m_custom->setObjectName(QStringLiteral("frame_custom"));
    auto *custom = new QHBoxLayout(m_custom);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->addWidget(new QLabel(QStringLiteral("W"), m_custom));
    custom->addWidget(m_width);
    custom->addWidget(new QLabel(QStringLiteral("H"), m_custom));
    custom->addWidget(m_height);
    m_width->setValue(3840);
    m_height->setValue(2160);
    grid->addWidget(new QLabel(tr("PPT默认分辨率:"), group), 0, 0);
    grid->addWidget(m_resolution, 0, 1);
    grid->addWidget(m_custom, 0, 2);
    m_animation->setObjectName(QStringLiteral("cbPPTAnimationTechnology"));
    grid->addWidget(new QLabel(tr("PPT动画技术:"), group), 1, 0);
    grid->addWidget(m_animation, 1, 1);
    auto *note = new QLabel(tr("修改后需重新加载PPT才生效"), group);
    note->setObjectName(QStringLiteral("labelEquip"));
    note->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    grid->addWidget(note, 1, 2);
    grid->addWidget(m_showMode, 2, 0, 1, 3);
    grid->addWidget(m_arrowTurning, 3, 0, 1, 3);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addStretch(1);

    ZConfiger *config = ZConfiger::instance();
    {
        const QSignalBlocker blocker(m_resolution);
        m_resolution->addItem(tr("默认"));
        for (const QSize &size : g_OfficeResolutions)
            m_resolution->addItem(sizeText(size));
        m_resolution->addItem(tr("自定义"));
    }
    m_animation->addItems({tr("注入模式"), tr("截屏模式")});
    m_animation->setCurrentIndex(config->getConfigInt(QStringLiteral("PPTAnimationTechnology")));
    m_showMode->setChecked(!config->getConfigBool(QStringLiteral("PPTImageMode")));
    m_arrowTurning->setChecked(config->getConfigBool(QStringLiteral("OfficeUltraTurning")));
    m_custom->hide();
    const int customIndex = m_resolution->count() - 1;
    connect(m_resolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, customIndex](int index) { m_custom->setVisible(index == customIndex); });

    const QSize stored = storedResolution();
    int index = stored == QSize(-1, -1) ? 0 : m_resolution->findText(sizeText(stored), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        index = customIndex;
        m_width->setValue(stored.width());
        m_height->setValue(stored.height());
    }
    // Index 0 is current already: its change would not be announced
    m_resolution->setCurrentIndex(index);
    m_custom->setVisible(index == customIndex);
}

QSize ZGlobalOfficeSet::chosenSize() const
{
    const int index = m_resolution->currentIndex();
    if (index <= 0)
        return QSize(-1, -1);
    if (index > g_OfficeResolutions.size())
        return QSize(m_width->value(), m_height->value());
    return g_OfficeResolutions.at(index - 1);
}

void ZGlobalOfficeSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    const QSize chosen = chosenSize();
    if (chosen != storedResolution())
        settings.insert(QLatin1String(ZConfigKey::PPTDefaultResolution), chosen);
    if (m_animation->currentIndex() != config->getConfigInt(QStringLiteral("PPTAnimationTechnology")))
        settings.insert(QStringLiteral("PPTAnimationTechnology"), m_animation->currentIndex());
    if (m_arrowTurning->isChecked() != config->getConfigBool(QStringLiteral("OfficeUltraTurning")))
        settings.insert(QStringLiteral("OfficeUltraTurning"), m_arrowTurning->isChecked());
    if (!m_showMode->isChecked() != config->getConfigBool(QStringLiteral("PPTImageMode")))
        settings.insert(QStringLiteral("PPTImageMode"), !m_showMode->isChecked());
}
