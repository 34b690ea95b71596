#include "surfaces/dialogs/media/zaddprogramdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"

ZAddProgramDlg::ZAddProgramDlg(QWidget *parent)
    : ZDialogContentBase(parent), m_label(new QLabel(tr("预案名称："), this)), m_edit(new QLineEdit(this))
{
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setFixedWidth(75);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_label);
    line->addWidget(m_edit, 1);
    setFixedHeight(30);
}

ZAddProgramDlg::~ZAddProgramDlg() = default;

void ZAddProgramDlg::setLabelText(const QString &text)
{
    m_label->setText(text);
}

void ZAddProgramDlg::setParam(void *param)
{
    if (param)
        m_edit->setText(*static_cast<QString *>(param));
}

void ZAddProgramDlg::getParam(void *result)
{
    if (result)
        *static_cast<QString *>(result) = m_edit->text();
}

bool ZAddProgramDlg::onOk()
{
    ZMediaManager *media = ZMediaManager::instance();
    const ZMediaGroup *current = media ? media->currentGroup() : nullptr;
    const bool prePlans = current && (current->groupType() & 8);
    const QString title = prePlans ? tr("新建预案分组") : tr("新建节目分组");
    const QString name = m_edit->text().trimmed();
    if (name.isEmpty()) {
        ZTipDlg::information(this, title, prePlans ? tr("预案分组名称为空") : tr("节目分组名称为空"), ZTipDlg::Ok,
                             ZTipDlg::NoButton);
        return false;
    }
    const ZMediaGroup *programs = media ? media->topGroup(256) : nullptr;
    if (!programs)
        return true;
    for (ZMediaNode *child : programs->children()) {
        const auto *group = qobject_cast<ZMediaGroup *>(child);
        if (group && group->name() == name) {
            ZTipDlg::information(this, title, tr("与其他组名称相同"), ZTipDlg::Ok, ZTipDlg::NoButton);
            return false;
        }
    }
    return true;
}
