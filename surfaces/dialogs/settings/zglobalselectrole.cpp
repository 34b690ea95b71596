#include "surfaces/dialogs/settings/zglobalselectrole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "surfaces/shell/widgets/zsettingcheckbox.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace zglobalselectrole {
const int RoleBits[4] = {2, 4, 8, 16};
} // namespace zglobalselectrole

ZGlobalSelectRole::ZGlobalSelectRole(int relationBits, QWidget *parent)
    : QWidget(parent)
    , m_self(makeSettingCheckBox(QStringLiteral("self"), tr("本机"), this))
    , m_roles{makeSettingCheckBox(QStringLiteral("host"), tr("主端"), this),
              makeSettingCheckBox(QStringLiteral("stand_by"), tr("备端"), this),
              makeSettingCheckBox(QStringLiteral("slave"), tr("从端"), this),
              makeSettingCheckBox(QStringLiteral("display"), tr("显示端"), this)}
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("多联机同步清理"), this));
    auto *row = new QHBoxLayout;
    row->setSpacing(25);
    column->addLayout(row);
    m_self->setChecked(true);
    m_self->setMaximumWidth(120);
    row->addWidget(m_self);
    int shown = 1;
    for (int i = 0; i < 4; ++i) {
        m_roles[i]->setMaximumWidth(120);
        row->addWidget(m_roles[i]);
        const bool has = (relationBits & zglobalselectrole::RoleBits[i]) != 0;
        m_roles[i]->setVisible(has);
        shown += has ? 1 : 0;
    }
    row->addStretch(1);
    setFixedSize(shown * 100, 80);
}

int ZGlobalSelectRole::selectedRelations() const
{
    int bits = 0;
    for (int i = 0; i < 4; ++i) {
        if (!m_roles[i]->isHidden() && m_roles[i]->isChecked())
            bits |= zglobalselectrole::RoleBits[i];
    }
    return bits;
}

bool ZGlobalSelectRole::isOwnHostChecked() const
{
    return m_self->isChecked();
}

ZUILIB::ZToolButton *ZGlobalSelectRole::button(int bit) const
{
    if (bit == 0)
        return m_self;
    for (int i = 0; i < 4; ++i) {
        if (zglobalselectrole::RoleBits[i] == bit)
            return m_roles[i];
    }
    return nullptr;
}
