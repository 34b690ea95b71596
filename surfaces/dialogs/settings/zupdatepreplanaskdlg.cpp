#include "surfaces/dialogs/settings/zupdatepreplanaskdlg.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace {
const QString kNoTipKey = QStringLiteral("NoUpdatePrePlanConfirmationTip");
}

ZUpdatePrePlanAskDlg::ZUpdatePrePlanAskDlg()
{
    setObjectName(QStringLiteral("ZUpdatePrePlanAskDlg"));
    auto *column = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setFixedSize(36, 36);
    icon->setPixmap(QPixmap(QStringLiteral(":/dialog/Resources/dialog/icon_xunwen.png")));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(icon);
    row->addWidget(m_label, 1);
    column->addLayout(row);
    m_notify = new ZUILIB::ZToolButton(this);
    m_notify->setObjectName(QStringLiteral("chkIsNotify"));
    m_notify->setText(tr("不再提醒"));
    m_notify->setCheckable(true);
    ZUILIB::setCheckBoxStyle(m_notify);
    m_notify->setChecked(ZConfiger::instance()->getConfigBool(kNoTipKey));
    column->addWidget(m_notify);
}

void ZUpdatePrePlanAskDlg::setQuestion(const QString &text)
{
    m_label->setText(text);
}

bool ZUpdatePrePlanAskDlg::onOk()
{
    const bool off = m_notify->isChecked();
    if (off != ZConfiger::instance()->getConfigBool(kNoTipKey))
        ZUserCallerImpl::instance()->sysSetting(QVariantMap{{kNoTipKey, off}});
    return true;
}

bool confirmUpdatePrePlan(ZPrePlanMediaItem *preplan, int kind, QWidget *parent)
{
    // Only the three kinds the update knows ever reach it
    if (!preplan || kind < 0 || kind > 2)
        return false;
    const QString guid = preplan->guid();
    if (!ZConfiger::instance()->getConfigBool(kNoTipKey)) {
        const auto text = [](const char *source) { return QCoreApplication::translate("ZUpdatePrePlanWidget", source); };
        const QString title = kind == 0 ? text("更新预案") : kind == 1 ? text("更新主KV") : text("更新图片式KV");
        const QString question = kind == 0 ? text("使用当前配置覆盖原预案?") : text("使用当前配置覆盖原配置?");
        auto *ask = new ZUpdatePrePlanAskDlg;
        ask->setQuestion(question);
        ZFrameDialog frame(title, ask, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), parent);
        if (execFrameFor(frame, preplan, parent) != ZFrameDialog::Ok)
            return false;
        // The pre-plan may have been deleted while the question was open: found again by GUID
        auto *still = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(guid));
        if (!still || still->isRemoved())
            return false;
    }
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    if (!stage)
        return false;
    // An empty stage updates the pre-plan to no programs
    ZUserCallerImpl::instance()->capturePreplanFromStage(guid, stage->guid(), kind);
    return true;
}
