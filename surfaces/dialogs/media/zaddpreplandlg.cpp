#include "surfaces/dialogs/media/zaddpreplandlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "model/show/st_programfileinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace {
const char *const kNoTipKey = "NoSavePrePlanConfirmationTip";

QStringList stageFileNames()
{
    QStringList names;
    ZStageManager *stages = ZStageManager::instance();
    ZStageItem *stage = stages ? stages->currentStage() : nullptr;
    ZProgramItem *program = stage ? stage->mainProgram() : nullptr;
    if (!program)
        return names;
    for (ZProgramFileItemBase *file : program->getAllFiles(-1)) {
        if (const st_ProgramFileInfoStru *record = file ? file->fileInfo() : nullptr)
            names.append(record->name);
    }
    return names;
}
} // namespace

ZAddPrePlanCmbBoxModel::ZAddPrePlanCmbBoxModel(QObject *parent) : QAbstractListModel(parent) {}

void ZAddPrePlanCmbBoxModel::setTexts(const QStringList &texts)
{
    beginResetModel();
    m_texts = texts;
    endResetModel();
}

int ZAddPrePlanCmbBoxModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_texts.size();
}

QVariant ZAddPrePlanCmbBoxModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_texts.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_texts.at(index.row());
}

QStringList ZAddPrePlanCmbBoxModel::suggestionsFrom(const QStringList &fileNames)
{
    QStringList texts;
    for (const QString &name : fileNames) {
        const QString base = QFileInfo(name).completeBaseName();
        if (!base.isEmpty() && !texts.contains(base))
            texts.append(base);
    }
    return texts;
}

ZAddPrePlanDlg::ZAddPrePlanDlg(QWidget *parent)
    : ZDialogContentBase(parent), m_label(new QLabel(tr("预案名称："), this)), m_name(new QComboBox(this)),
      m_normal(new QRadioButton(tr("主节目"), this)), m_insert(new QRadioButton(tr("插播"), this)),
      m_notify(new ZUILIB::ZToolButton(this)), m_model(new ZAddPrePlanCmbBoxModel(this))
{
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setFixedWidth(71);
    m_name->setObjectName(QStringLiteral("cmb_prePlanName"));
    m_name->setEditable(true);
    m_name->setFixedSize(223, 22);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_normal->setObjectName(QStringLiteral("radioButton_normal"));
    m_insert->setObjectName(QStringLiteral("radioButton_insert"));
    m_normal->setChecked(true);
    const QString radioLook = QStringLiteral(
        "QRadioButton::indicator{width:24px;height:24px;}QRadioButton:checked{color:#8befdb;}");
    m_normal->setStyleSheet(radioLook);
    m_insert->setStyleSheet(radioLook);
    m_notify->setObjectName(QStringLiteral("chkNotify"));
    m_notify->setText(tr("不再提醒"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *nameRow = new QHBoxLayout();
    nameRow->addWidget(m_label);
    nameRow->addWidget(m_name);
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    auto *modeRow = new QWidget(this);
    modeRow->setObjectName(QStringLiteral("modeRow"));
    auto *modeLayout = new QHBoxLayout(modeRow);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    auto *modeCaption = new QLabel(tr("调用模式："), modeRow);
    modeCaption->setFixedSize(71, 22);
    modeLayout->addWidget(modeCaption);
    modeLayout->addWidget(m_normal);
    modeLayout->addWidget(m_insert);
    modeLayout->addStretch(1);
    column->addWidget(modeRow);
    modeRow->hide();
    auto *notifyRow = new QHBoxLayout();
    notifyRow->setContentsMargins(25, 0, 0, 0);
    notifyRow->addWidget(m_notify);
    notifyRow->addStretch(1);
    column->addLayout(notifyRow);

    m_model->setTexts(ZAddPrePlanCmbBoxModel::suggestionsFrom(stageFileNames()));
    m_name->setModel(m_model);
    m_name->setCurrentIndex(-1);
    auto *completer = new QCompleter(m_model, this);
    completer->popup()->setStyleSheet(QStringLiteral("background:#2a2a2b;color:#eeeeee;"));
    m_name->setCompleter(completer);

    ZUILIB::setCheckBoxStyle(m_notify);
    setFixedHeight(70);
    if (ZConfiger *config = ZConfiger::instance())
        m_notify->setChecked(config->getConfigBool(QLatin1String(kNoTipKey)));
}

ZAddPrePlanDlg::~ZAddPrePlanDlg() = default;

void ZAddPrePlanDlg::setLabelText(const QString &text)
{
    m_label->setText(text);
}

void ZAddPrePlanDlg::setParam(void *param)
{
    if (param)
        m_name->setEditText(*static_cast<QString *>(param));
}

void ZAddPrePlanDlg::getParam(void *result)
{
    auto *out = static_cast<st_AddPrePlanParamStru *>(result);
    if (!out)
        return;
    out->name = m_name->currentText();
    out->insert = m_insert->isChecked();
}

bool ZAddPrePlanDlg::onOk()
{
    if (m_name->currentText().trimmed().isEmpty()) {
        ZMediaManager *media = ZMediaManager::instance();
        const ZMediaGroup *current = media ? media->currentGroup() : nullptr;
        QString title = tr("另存为节目");
        QString message = tr("节目名称为空");
        if (current && current->isKVGroup()) {
            title = tr("另存为主KV");
            message = tr("主KV名称为空");
        } else if (current && (current->groupType() & 8)) {
            title = tr("另存为播放预案");
            message = tr("预案名称为空");
        }
        ZTipDlg::information(this, title, message, ZTipDlg::Ok, ZTipDlg::NoButton);
        return false;
    }
    ZConfiger *config = ZConfiger::instance();
    const bool stored = config && config->getConfigBool(QLatin1String(kNoTipKey));
    if (m_notify->isChecked() != stored) {
        if (ZUserCallerImpl *caller = ZUserCallerImpl::instance())
            caller->sysSetting(QVariantMap{{QLatin1String(kNoTipKey), QVariant(m_notify->isChecked())}});
    }
    return true;
}
