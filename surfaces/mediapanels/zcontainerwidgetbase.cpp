#include "surfaces/mediapanels/zcontainerwidgetbase.h"

#include "surfaces/dialogs/media/zaddpreplandlg.h"
#include "surfaces/dialogs/media/zaddprogramdlg.h"
#include "base/core/zcommandmanager.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "model/show/st_programfileinfostru.h"
#include "model/show/zprogramitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstagemanager.h"
#include "actions/user/zusercallerimpl.h"

ZContainerWidgetBase::ZContainerWidgetBase(QWidget *parent) : QWidget(parent) {}

ZContainerWidgetBase::~ZContainerWidgetBase() = default;

QString ZContainerWidgetBase::newGroup(ZMediaGroup *root)
{
    if (!root)
        return QString();
    const QPointer<ZMediaGroup> guard(root);
    const bool programs = root->name() == tr("节目");
    const QString base = programs ? tr("节目-文件夹") : tr("子节目-文件夹");
    QString name;
    for (int n = 1;; ++n) {
        name = base + QString::number(n);
        bool taken = false;
        for (ZMediaNode *child : root->children()) {
            auto *folder = qobject_cast<ZMediaGroup *>(child);
            if (folder && folder->name() == name) {
                taken = true;
                break;
            }
        }
        if (!taken)
            break;
    }
    auto *content = new ZAddProgramDlg;
    content->setLabelText(tr("分组名称 :"));
    ZFrameDialog dialog(programs ? tr("新建节目分组") : tr("新建子节目分组"), content,
                        ZFrameDialog::Ok | ZFrameDialog::Cancel, this, false);
    dialog.initDialog(&name);
    // A project close may take the root while the dialog is open
    if (execFrameFor(dialog, root) != ZFrameDialog::Ok || !guard)
        return QString();
    dialog.getResult(&name);
    // Queued by the user layer; the row comes with the media model's announcement of the new folder
    const QString guid = ZSafeObjectRegistry::createGuid();
    m_selectWhenAdded = guid;
    ZUserCallerImpl::instance()->addMediaGroup(guid, name, root->groupType(), root->guid(), nullptr, false, true);
    return guid;
}

ZMediaItemBase *ZContainerWidgetBase::saveAsProgram(ZMediaNode *folder, ZProgramItem *program)
{
    auto *target = qobject_cast<ZMediaGroup *>(folder);
    if (!target || !qobject_cast<ZMediaGroup *>(ZMediaNode::topLevelNode(folder)))
        return nullptr;
    // A pre-plan called meanwhile (tablet, OSC, MIDI, time code, a peer) may close the program, a
    // project close the folder, while the dialog is open
    QPointer<ZMediaGroup> guard(target);
    const QPointer<ZProgramItem> programGuard(program);
    const bool kv = zprogramlib::isKVFolder(target);
    auto *content = new ZAddPrePlanDlg;
    content->setLabelText(kv ? tr("主KV名称 :") : tr("节目名称 :"));
    ZFrameDialog dialog(kv ? tr("另存为主KV") : tr("另存为节目"), content, ZFrameDialog::Ok | ZFrameDialog::Cancel,
                        this, false);
    QString name = uniquePrePlanName(0, kv, QString());
    dialog.initDialog(&name);
    if (execFrameFor(dialog, target) != ZFrameDialog::Ok || !guard || (program && !programGuard))
        return nullptr;
    st_AddPrePlanParamStru result;
    dialog.getResult(&result);
    ZPrePlanMediaItem *made = nullptr;
    if (program)
        made = createPrePlanFromProgram(program, result.name, target, 0, kv);
    else
        made = createPrePlanFromStage(ZStageManager::instance()->currentStage(), result.name, target, 0, kv,
                                      result.insert ? 1 : 0);
    if (!made)
        return nullptr;
    ZUserCallerImpl::instance()->modifyPreplanAttr(made->guid(), made->name(), {}, result.insert ? 1 : 0);
    return made;
}
