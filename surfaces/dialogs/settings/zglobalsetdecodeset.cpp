#include "surfaces/dialogs/settings/zglobalsetdecodeset.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "engine/core/ivideoplayercom.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "surfaces/shell/widgets/zsettingcheckbox.h"
#include "base/core/iengineaccess.h"

namespace zglobalsetdecodeset {
ZUILIB::ZToolButton *radioButton(const QString &name, const QString &text)
{
    auto *radio = new ZUILIB::ZToolButton;
    radio->setObjectName(name);
    radio->setText(text);
    ZUILIB::setRadioStyle(radio);
    radio->setCheckable(true);
    return radio;
}

QLabel *note(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    return label;
}
} // namespace zglobalsetdecodeset

using namespace zglobalsetdecodeset;

ZGlobalSetDecodeSet::ZGlobalSetDecodeSet(QWidget *parent)
    : QWidget(parent)
    , m_adapter(new QComboBox)
    , m_renderFrame(new QFrame)
    , m_renderEngine(new QComboBox)
    , m_antiAliasing(new QComboBox)
    , m_fixedFps(radioButton(QStringLiteral("rBtn_FixedFPS"), tr("固定帧率")))
    , m_fps(new QSpinBox)
    , m_syncFps(radioButton(QStringLiteral("rBtn_SyncFPS"), tr("同步显卡帧率,渲染帧率:")))
    , m_syncFpsList(new QComboBox)
    , m_yuv(new QComboBox)
    , m_hwDecode(makeSettingCheckBox(QStringLiteral("chkEnableHWDecode"), tr("开启硬解")))
    , m_dropFrames(makeSettingCheckBox(QStringLiteral("chkEnableLostFrame"), tr("性能不足时允许丢帧")))
    , m_renderOptimize(makeSettingCheckBox(QStringLiteral("chkRenderOptimize"), tr("渲染优化")))
    , m_encodeGroup(new QGroupBox(tr("编码设置")))
    , m_pushAddress(new QLineEdit)
    , m_fpsGroup(new QButtonGroup(this))
{
    auto *adapterGroup = new QGroupBox(tr("显示适配器"));
    adapterGroup->setObjectName(QStringLiteral("groupBox_3"));
    auto *adapterRow = new QHBoxLayout(adapterGroup);
    m_adapter->setObjectName(QStringLiteral("cmbAdapter"));
    adapterRow->addWidget(new QLabel(tr("适配器名")));
    adapterRow->addWidget(m_adapter, 1);
    adapterRow->addWidget(note(tr("修改后请重启软件")));

    auto *decodeGroup = new QGroupBox(tr("解码设置"));
    decodeGroup->setObjectName(QStringLiteral("groupBox"));
    auto *grid = new QGridLayout(decodeGroup);
    m_renderFrame->setObjectName(QStringLiteral("frame_Render"));
    auto *renderRow = new QHBoxLayout(m_renderFrame);
    renderRow->setContentsMargins(0, 0, 0, 0);
    m_renderEngine->setObjectName(QStringLiteral("cmbRenderEngine"));
    renderRow->addWidget(new QLabel(tr("渲染引擎:")));
    renderRow->addWidget(m_renderEngine);
    grid->addWidget(m_renderFrame, 0, 0, 1, 3);
    m_antiAliasing->setObjectName(QStringLiteral("cmbAntiAliasing"));
    grid->addWidget(new QLabel(tr("抗锯齿:")), 1, 0);
    grid->addWidget(m_antiAliasing, 1, 1);
    grid->addWidget(new QLabel(tr("帧率:")), 2, 0);
    grid->addWidget(m_fixedFps, 2, 1);
    m_fps->setObjectName(QStringLiteral("spin_FixedFPS"));
    m_fps->setRange(10, 60);
    grid->addWidget(m_fps, 2, 2);
    grid->addWidget(m_syncFps, 3, 1);
    m_syncFpsList->setObjectName(QStringLiteral("cmb_SyncFPS"));
    grid->addWidget(m_syncFpsList, 3, 2);
    m_yuv->setObjectName(QStringLiteral("cmbYUV"));
    grid->addWidget(new QLabel(tr("YUV模式:")), 4, 0);
    grid->addWidget(m_yuv, 4, 1);
    grid->addWidget(m_hwDecode, 5, 0, 1, 2);
    grid->addWidget(note(tr("修改仅对新加载文件生效")), 5, 2);
    grid->addWidget(m_dropFrames, 6, 0, 1, 3);
    grid->addWidget(m_renderOptimize, 7, 0, 1, 3);

    m_encodeGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto *encodeRow = new QHBoxLayout(m_encodeGroup);
    m_pushAddress->setObjectName(QStringLiteral("lineEdit_putStreamAddress"));
    encodeRow->addWidget(new QLabel(tr("推流地址")));
    encodeRow->addWidget(m_pushAddress, 1);
    m_encodeGroup->hide();

    auto *column = new QVBoxLayout(this);
    column->addWidget(adapterGroup);
    column->addWidget(decodeGroup);
    column->addWidget(m_encodeGroup);
    column->addStretch(1);

    m_fpsGroup->setObjectName(QStringLiteral("buttonGroup_FPS"));
    m_fpsGroup->setExclusive(true);
    m_fpsGroup->addButton(m_fixedFps);
    m_fpsGroup->addButton(m_syncFps);

    ZConfiger *config = ZConfiger::instance();
    m_hwDecode->setChecked(config->getConfigBool(QStringLiteral("HWDecode")));
    const bool fixed = config->getConfigBool(QStringLiteral("FPSFixed"));
    m_fixedFps->setChecked(fixed);
    m_syncFps->setChecked(!fixed);
    m_fps->setValue(config->getConfigInt(QStringLiteral("FPS")));
    m_syncFpsList->addItems({tr("自动"), QStringLiteral("30"), QStringLiteral("59.94"), QStringLiteral("60")});
    m_syncFpsList->setCurrentIndex(config->getConfigInt(QStringLiteral("SyncFPS")));
    m_dropFrames->setChecked(config->getConfigBool(QStringLiteral("DropFrames")));
    m_pushAddress->setText(config->getConfigString(QStringLiteral("PushStreamAddress")));
    m_renderOptimize->setChecked(config->getConfigBool(QStringLiteral("RenderOptimize")));
    m_yuv->addItems({QStringLiteral("YUV-1"), QStringLiteral("YUV-2")});
    m_yuv->setCurrentIndex(config->getConfigInt(QStringLiteral("YUV")));
    m_renderEngine->addItems({QStringLiteral("Direct3D-9"), QStringLiteral("Direct3D-11"), QStringLiteral("OpenGL")});
    loadEngineLists();
    m_renderEngine->setCurrentIndex(config->getConfigInt(QStringLiteral("RenderEngine")));
    m_renderFrame->hide();
}

void ZGlobalSetDecodeSet::loadEngineLists()
{
    IVideoPlayerCOM *engine = engineInUse();
    int32_t highest = 1;
    if (engine)
        engine->GetAntiAliasMax(&highest);
    if (highest > 0) {
        const int top = int(std::log(double(highest)) / std::log(2.0));
        for (int p = 0; p <= top; ++p)
            m_antiAliasing->addItem(QString::number(std::pow(2.0, p), 'g', 6));
    }
    const int stored = m_antiAliasing->findText(
        QString::number(ZConfiger::instance()->getConfigInt(QStringLiteral("AntiAliasingLevel"))));
    if (stored >= 0)
        m_antiAliasing->setCurrentIndex(stored);

    fillAdapters(m_adapter);
}

void ZGlobalSetDecodeSet::fillAdapters(QComboBox *list)
{
    IVideoPlayerCOM *engine = engineInUse();
    int32_t count = 0;
    if (engine)
        engine->GetAdapterCount(&count);
    IEngineAccess *loader = engineAccess();
    for (int index = 0; index < count; ++index) {
        ADAPTER_INFO info{};
        if (engine->GetAdapterInfo(index, &info) < 0) {
            list->addItem(tr("显示适配器%1").arg(index + 1));
            continue;
        }
        list->addItem(QString::fromUtf16(info.Description ? info.Description : u"")
                      + QStringLiteral("(%1x%2@%3FPS)").arg(info.Width).arg(info.Height).arg(info.RefreshRate));
        if (loader) {
            loader->freeString(info.Description);
            loader->freeString(info.DeviceId);
        }
    }
    int32_t inUse = 0;
    if (engine)
        engine->GetAdapter(&inUse);
    list->setCurrentIndex(inUse);
}

void ZGlobalSetDecodeSet::getChangedSettings(QVariantMap &settings)
{
    ZConfiger *config = ZConfiger::instance();
    const auto flag = [&](const char *key, bool value) {
        if (value != config->getConfigBool(QLatin1String(key)))
            settings.insert(QLatin1String(key), value);
    };
    const auto number = [&](const char *key, int value) {
        if (value != config->getConfigInt(QLatin1String(key)))
            settings.insert(QLatin1String(key), value);
    };
    flag("HWDecode", m_hwDecode->isChecked());
    flag("FPSFixed", m_fixedFps->isChecked());
    number("FPS", m_fps->value());
    number("SyncFPS", m_syncFpsList->currentIndex());
    number("YUV", m_yuv->currentIndex());
    flag("DropFrames", m_dropFrames->isChecked());
    number("AntiAliasingLevel", m_antiAliasing->currentText().toInt());
    if (m_pushAddress->text() != config->getConfigString(QStringLiteral("PushStreamAddress")))
        settings.insert(QStringLiteral("PushStreamAddress"), m_pushAddress->text());
    number("Adapter", m_adapter->currentIndex());
    number("RenderEngine", m_renderEngine->currentIndex());
    flag("RenderOptimize", m_renderOptimize->isChecked());
}
