#include "surfaces/dialogs/settings/zglobaldmxset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"

namespace zglobaldmxset {
const char *const Keys[] = {"DMXSubNet", "DMXUniverse", "DMXCHOFFSET"};

void fill(QComboBox *box, int count)
{
    for (int n = 0; n < count; ++n)
        box->addItem(QString::number(n), n);
    box->setMaxVisibleItems(16);
}
} // namespace zglobaldmxset

ZGlobalDmxSet::ZGlobalDmxSet(QWidget *parent)
    : QWidget(parent)
    , m_subNet(new QComboBox)
    , m_universe(new QComboBox)
    , m_offset(new QComboBox)
{
    auto *group = new QGroupBox(QStringLiteral("DMX"), this);
    auto *grid = new QGridLayout(group);
    m_subNet->setObjectName(QStringLiteral("cbSubNet"));
    m_universe->setObjectName(QStringLiteral("cbUniverse"));
    m_offset->setObjectName(QStringLiteral("cbChOffset"));
    grid->addWidget(new QLabel(tr("子网："), group), 0, 0);
    grid->addWidget(m_subNet, 0, 1);
    grid->addWidget(new QLabel(tr("域："), group), 1, 0);
    grid->addWidget(m_universe, 1, 1);
    grid->addWidget(new QLabel(tr("通道偏移："), group), 2, 0);
    grid->addWidget(m_offset, 2, 1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addStretch(1);
    zglobaldmxset::fill(m_subNet, 16);
    zglobaldmxset::fill(m_universe, 16);
    zglobaldmxset::fill(m_offset, 512);
    ZConfiger *config = ZConfiger::instance();
    QComboBox *boxes[] = {m_subNet, m_universe, m_offset};
    // A stored number outside the list leaves the box without a current item
    for (int i = 0; i < 3; ++i)
        boxes[i]->setCurrentIndex(boxes[i]->findData(config->getConfigInt(QLatin1String(zglobaldmxset::Keys[i]))));
}

void ZGlobalDmxSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    const QComboBox *boxes[] = {m_subNet, m_universe, m_offset};
    for (int i = 0; i < 3; ++i) {
        const QString key = QLatin1String(zglobaldmxset::Keys[i]);
        if (boxes[i]->currentIndex() != config->getConfigInt(key))
            settings.insert(key, boxes[i]->currentIndex());
    }
}
