#include "surfaces/effectpanels/zeffectpanelbase.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "actions/commands/cmdeffectonoff.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/effectpanels/zeffectpanelbody.h"
#include "base/core/zmessages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zfileflows.h"

namespace zeffectpanelbase {

const QString Pictures = QStringLiteral(":/settingPanel/Resources/settingPanel/");

ZUILIB::ZToolButton *makeButton(QWidget *parent, const char *name, int size)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size, size);
    return button;
}

int timelineIdOf(int type)
{
    return g_EffectTimeLineMap.value(type, 0);
}

} // namespace zeffectpanelbase

ZEffectPanelBase::ZEffectPanelBase(int type, QWidget *parent) : QWidget(parent), m_type(type)
{
    using namespace zeffectpanelbase;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZEffectPanelBase"));
    setWindowTitle(QStringLiteral("ZEffectPanelBase"));
    resize(412, 24);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_fold = makeButton(frame, "btn_Fold", 18);
    ZUILIB::setCheckedImageFiles(m_fold, Pictures + QStringLiteral("btn_openfile_dis_nor_hot_pre.png"),
                                 Pictures + QStringLiteral("btn_closefile_dis_nor_hot_pre.png"));
    m_name = new QLabel(frame);
    m_name->setObjectName(QStringLiteral("label_EffName"));
    m_name->setMinimumWidth(90);
    m_name->setText(QStringLiteral("EffectName"));
    m_restore = makeButton(frame, "btn_Restore", 18);
    ZUILIB::setButtonImageFile(m_restore, Pictures + QStringLiteral("btn_revert_dis_nor_hot_press.png"));
    m_restore->setToolTip(tr("还原"));
    m_delete = makeButton(frame, "btn_Delete", 18);
    ZUILIB::setButtonImageFile(m_delete, Pictures + QStringLiteral("btn_clear_dis_nor_hot_pre.png"));
    m_delete->setToolTip(tr("关闭"));
    m_enable = makeButton(frame, "chk_Enabled", 14);
    ZUILIB::setCheckedImageFiles(m_enable, Pictures + QStringLiteral("btn_notcheck_dis_nor_hot_pre.png"),
                                 Pictures + QStringLiteral("btn_check_dis_nor_hot_pre.png"));
    m_enable->setToolTip(tr("启用"));
    m_timeEdit = makeButton(frame, "btn_timeEdit", 18);
    ZUILIB::setCheckedImageFiles(m_timeEdit, Pictures + QStringLiteral("btn_openshijie_dis_nor_hot_pre.png"),
                                 Pictures + QStringLiteral("btn_selopenshijie_dis_nor_hot_pre.png"));
    m_timeEdit->setToolTip(tr("时间线编辑"));
    m_timeEdit->hide();
    row->addWidget(m_fold);
    row->addSpacing(4);
    row->addWidget(m_name);
    row->addSpacing(4);
    row->addWidget(m_restore);
    row->addSpacing(4);
    row->addWidget(m_delete);
    row->addSpacing(6);
    row->addWidget(m_enable);
    row->addSpacing(4);
    row->addWidget(m_timeEdit);
    row->addStretch(1);
    column->addWidget(frame);

    if (const EffectPanelBodyCreator creator = g_EffectPanelBodyCreators.value(type)) {
        m_body = creator();
        if (m_body) {
            m_body->setParent(this);
            if (type != RET_Cover && type != RET_SeniorRGB) {
                for (QLabel *label : m_body->findChildren<QLabel *>())
                    label->setFixedWidth(100);
            }
        }
    }
    connect(m_restore, &QAbstractButton::clicked, this, &ZEffectPanelBase::onRestore, Qt::DirectConnection);
    connect(m_delete, &QAbstractButton::clicked, this, &ZEffectPanelBase::onDelete, Qt::DirectConnection);
    connect(m_enable, &QAbstractButton::clicked, this, &ZEffectPanelBase::onEnable, Qt::DirectConnection);
    connect(m_timeEdit, &QAbstractButton::clicked, this, &ZEffectPanelBase::onTimeEdit);
    if (timelineIdOf(type) == 0)
        m_timeEdit->setEnabled(false);
    if (m_body) {
        connect(m_fold, &QAbstractButton::clicked, this, &ZEffectPanelBase::onFold, Qt::DirectConnection);
        connect(m_body, &ZEffectPanelBody::paramChanged, this, &ZEffectPanelBase::onParamChanged,
                Qt::DirectConnection);
        column->addWidget(m_body);
    }
}

void ZEffectPanelBase::setFileItem(ZProgramFileItemBase *file)
{
    m_file = file;
}

void ZEffectPanelBase::setEffectName(const QString &name)
{
    m_name->setText(name);
}

void ZEffectPanelBase::setParams(const RenderEffectParams &params)
{
    QString display;
    QString engine;
    if (effectNamesByType(m_type, display, engine))
        m_name->setText(display);
    if (m_body)
        m_body->loadParams(params);
}

void ZEffectPanelBase::setEnableChecked(bool on)
{
    m_enable->setChecked(on);
}

void ZEffectPanelBase::setLineEditChecked(bool on)
{
    m_timeEdit->setChecked(on);
}

void ZEffectPanelBase::setHasParams(bool has)
{
    if (has) {
        m_fold->setChecked(false);
        return;
    }
    m_fold->setChecked(true);
    m_fold->setEnabled(false);
    m_restore->setEnabled(false);
}

void ZEffectPanelBase::collapseBody()
{
    if (!m_body)
        return;
    m_fold->setChecked(true);
    m_body->hide();
}

void ZEffectPanelBase::onParamChanged()
{
    if (m_file)
        ZFileFlows::modifyEffectParams(m_file, m_type, m_body->paramsOf());
}

void ZEffectPanelBase::onEnable()
{
    const bool on = m_enable->isChecked();
    emit enbaledChanged(on);
    if (m_file)
        ZFileFlows::enableEffect(m_file, m_type, on);
}

void ZEffectPanelBase::onFold()
{
    m_body->setVisible(!m_fold->isChecked());
}

void ZEffectPanelBase::onDelete()
{
    emit deleteClicked();
    if (!m_file)
        return;
    QPointer<ZProgramFileItemBase> file = m_file;
    ZFileFlows::removeEffect(file, m_type);
    const int id = zeffectpanelbase::timelineIdOf(m_type);
    if (file && file->program() && file->program()->dataType() == 1 && id > 0)
        ZCMD::executeCommand(QSharedPointer<CmdImpl::Effect::EffectOnOff>::create(file.data(), id, false));
}

void ZEffectPanelBase::onRestore()
{
    emit restoreClicked();
    if (!m_file)
        return;
    if (m_type != RET_Cover) {
        if (m_body)
            m_body->restoreDefaults();
        return;
    }
    // The cover goes back to the built-in mask of kind 1, not reversed; the file item rebuilds the
    // cover's picture from its mask when it applies the change
    RenderEffectParams params = effectDefaultParams(RET_Cover);
    if (params.size() >= 1)
        params[0].value = true;
    st_CoverMaskStru mask = m_file->fileInfo()->mask;
    mask.kind = 1;
    mask.reversed = false;
    m_file->storeCoverMask(mask);
    ZFileFlows::modifyEffectParams(m_file, RET_Cover, params);
}

void ZEffectPanelBase::onTimeEdit()
{
    if (!m_file)
        return;
    const bool on = m_timeEdit->isChecked();
    QPointer<ZProgramFileItemBase> file = m_file;
    ZFileFlows::setEffectLineEdit(file, m_type, on);
    m_restore->setEnabled(!on);
    if (file)
        ZCMD::executeCommand(
            QSharedPointer<CmdImpl::Effect::EffectOnOff>::create(file.data(), zeffectpanelbase::timelineIdOf(m_type), on));
    if (m_body)
        m_body->setEnabled(!on);
    if (!on && file)
        zmsg::post<ZMsg::EditFileSelected>(nullptr, file.data(), false);
}
