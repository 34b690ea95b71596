#include "surfaces/dialogs/settings/zglobalsetgeneralsetpage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/dialogs/settings/zglobalselectrole.h"
#include "base/common/zmd5cachemanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/shell/widgets/zsettingcheckbox.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/common/widgets/zfiledialogs.h"

namespace zglobalsetgeneralsetpage {
bool s_tipsMode = false;
constexpr int ClearFileCacheRequest = 11007;
constexpr int RelatedWaitMs = 10000;

struct CheckKey
{
    const char *key;
    const char *objectName;
    const char *text;
};
// In the order the page shows them
const CheckKey CheckKeys[] = {
    {"BlackNoAudio", "chkBlackNoAudio", QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "黑屏时静音")},
    {"BlackForbidEdit", "chkBlackForbidEdit", QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "黑屏时禁止编辑")},
    {"ReplaceCopyPlayModeEndMode", "chkReplaceCopyPlayMode",
     QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "替换素材时继承播放模式和结束模式")},
    {"NoSavePrePlanConfirmationTip", "chNokSavePrePlanConfirmationTip",
     QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "\"保存预案\"不需要确认提醒")},
    {"NoUpdatePrePlanConfirmationTip", "chkNoUpdatePrePlanConfirmationTip",
     QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "\"更新预案\"不需要确认提醒")},
    {"neverNotifyBatchMakePreplan", "chkNeverNotifyBatchMake",
     QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "\"批量生成预案\"不需要确认提醒")},
    {"AutoCachePreplan", "chkAutoCachePreplan", QT_TRANSLATE_NOOP("ZGlobalSetGeneralSetPage", "自动缓存预案")},
};
// The bool keys in the order they are collected
const char *const CollectOrder[] = {"BlackNoAudio",
                                    "BlackForbidEdit",
                                    "AutoCachePreplan",
                                    "NoSavePrePlanConfirmationTip",
                                    "NoUpdatePrePlanConfirmationTip",
                                    "neverNotifyBatchMakePreplan",
                                    "ReplaceCopyPlayModeEndMode"};

QString slashed(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}
} // namespace zglobalsetgeneralsetpage

ZGlobalSetGeneralSetPage::ZGlobalSetGeneralSetPage(QWidget *parent)
    : QWidget(parent)
    , m_slogan(new QLineEdit)
    , m_path(new QLineEdit)
    , m_select(new QPushButton(tr("选择")))
    , m_clear(new QPushButton(tr("清空缓存")))
    , m_effectTime(new QDoubleSpinBox)
    , m_hiddenFrame(new QFrame(this))
    , m_waterMark(new QCheckBox(tr("添加水印"), m_hiddenFrame))
    , m_tipsMode(new QCheckBox(tr("预案Tips模式"), m_hiddenFrame))
{
    using namespace zglobalsetgeneralsetpage;
    m_slogan->setObjectName(QStringLiteral("lineEdit_output"));
    m_path->setObjectName(QStringLiteral("lineEditPath"));
    m_path->setReadOnly(true);
    m_select->setObjectName(QStringLiteral("btnSelect"));
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_effectTime->setObjectName(QStringLiteral("spinBoxEffectTime"));
    m_effectTime->setRange(0.0, 10.0);
    m_effectTime->setDecimals(1);
    m_effectTime->setSingleStep(0.1);
    m_hiddenFrame->setObjectName(QStringLiteral("frame_4"));
    m_waterMark->setObjectName(QStringLiteral("chkEnableWaterMark"));
    m_tipsMode->setObjectName(QStringLiteral("checkBox"));

    auto *group = new QGroupBox(tr("常规设置"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("输出标语"), group), 0, 0);
    grid->addWidget(m_slogan, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("缓存路径"), group), 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(m_select, 1, 2);
    grid->addWidget(m_clear, 1, 3);
    grid->addWidget(new QLabel(tr("淡入淡出时长"), group), 2, 0);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(m_effectTime);
    timeRow->addWidget(new QLabel(tr("秒"), group));
    timeRow->addStretch(1);
    grid->addLayout(timeRow, 2, 1, 1, 3);
    int row = 3;
    for (const CheckKey &check : CheckKeys) {
        ZUILIB::ZToolButton *box =
            makeSettingCheckBox(QLatin1String(check.objectName), tr(check.text), group);
        grid->addWidget(box, row++, 0, 1, 4);
        m_checks.append({QLatin1String(check.key), box});
    }
    auto *frameRow = new QHBoxLayout(m_hiddenFrame);
    frameRow->addWidget(m_waterMark);
    frameRow->addWidget(m_tipsMode);
    auto *column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addWidget(m_hiddenFrame);
    column->addStretch(1);

    connect(m_select, &QPushButton::clicked, this, &ZGlobalSetGeneralSetPage::onSelectFolder);
    connect(m_clear, &QPushButton::clicked, this, &ZGlobalSetGeneralSetPage::onClearCache);
    connect(m_tipsMode, &QCheckBox::stateChanged, this, &ZGlobalSetGeneralSetPage::onCheckBoxValueChanged);

    ZConfiger *config = ZConfiger::instance();
    m_slogan->setText(config->getConfigString(QStringLiteral("OutputSlogan")));
    m_path->setText(config->getConfigString(QStringLiteral("CachePath")));
    m_effectTime->setValue(config->getConfigInt(QStringLiteral("SwitchEffLen")) / 1000.0);
    for (const auto &check : qAsConst(m_checks))
        check.second->setChecked(config->getConfigBool(check.first));
    m_slogan->setMaxLength(50);
    m_hiddenFrame->hide();
    checkBoxOf(QStringLiteral("AutoCachePreplan"))->hide();
}

ZUILIB::ZToolButton *ZGlobalSetGeneralSetPage::checkBoxOf(const QString &key) const
{
    for (const auto &check : m_checks) {
        if (check.first == key)
            return check.second;
    }
    return nullptr;
}

void ZGlobalSetGeneralSetPage::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    const QString slogan = m_slogan->text().trimmed();
    if (slogan != config->getConfigString(QStringLiteral("OutputSlogan")))
        settings.insert(QStringLiteral("OutputSlogan"), slogan);
    const char *const *order = zglobalsetgeneralsetpage::CollectOrder;
    auto collectBool = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QString key = QLatin1String(order[i]);
            const bool checked = checkBoxOf(key)->isChecked();
            if (checked != config->getConfigBool(key))
                settings.insert(key, checked);
        }
    };
    collectBool(0, 2);
    // The box holds one decimal: tenths of a second give exact milliseconds
    const int effectMs = int(std::lround(m_effectTime->value() * 10.0)) * 100;
    if (effectMs != config->getConfigInt(QStringLiteral("SwitchEffLen")))
        settings.insert(QStringLiteral("SwitchEffLen"), effectMs);
    collectBool(2, 7);
    const QString path = zglobalsetgeneralsetpage::slashed(m_path->text());
    if (path != config->getConfigString(QStringLiteral("CachePath")))
        settings.insert(QStringLiteral("CachePath"), path);
}

bool ZGlobalSetGeneralSetPage::prePlanTipsMode()
{
    return zglobalsetgeneralsetpage::s_tipsMode;
}

void ZGlobalSetGeneralSetPage::onCheckBoxValueChanged(int state)
{
    zglobalsetgeneralsetpage::s_tipsMode = state == Qt::Checked;
}

void ZGlobalSetGeneralSetPage::onSelectFolder()
{
    const QString start = ZConfiger::instance()->getConfigString(QStringLiteral("CachePath"));
    const QString folder = ZFileDialogs::existingDirectory(this, tr("选择文件夹"), start,
                                                           QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        m_path->setText(folder);
}

void ZGlobalSetGeneralSetPage::clearOwnCache()
{
    ZMD5CacheManager::instance()->clearCache(m_path->text());
}

void ZGlobalSetGeneralSetPage::onClearCache()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    const int bits = network ? network->relatedRoles() : 0;
    if (bits == 0) {
        clearOwnCache();
        return;
    }
    auto *chooser = new ZGlobalSelectRole(bits);
    ZFrameDialog frame(tr("清空缓存"), chooser, this, ZFrameDialog::Ok | ZFrameDialog::Cancel, ZFrameDialog::Ok,
                       ZFrameDialog::ResizeFlags(10), false, QMargins(20, 26, 20, 10));
    if (execFrameFor(frame, nullptr) != ZFrameDialog::Ok)
        return;
    if (chooser->isOwnHostChecked())
        clearOwnCache();
    const int related = chooser->selectedRelations();
    // The answers are not looked at: a host that does not answer in time is passed over
    if (related != 0)
        network->requestRelatedAndWait(related, zglobalsetgeneralsetpage::ClearFileCacheRequest, ZDataPack(), false,
                                       zglobalsetgeneralsetpage::RelatedWaitMs);
}
