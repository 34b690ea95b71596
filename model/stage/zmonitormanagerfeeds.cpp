// Operations of the monitor manager on all outputs at once: open or close, brightness and
// contrast, the NDI send and push-stream dialogs and the push-stream pack.

#include "model/stage/zmonitormanager.h"

#include <QApplication>
#include <QPointer>

#include "model/stage/imonitorfeeddialogs.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/ivideoplayercom.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zinstalledhook.h"
#include "model/stage/zmonitorcommands.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zpushstreammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zshowengine.h"

QWidget *ZMonitorManager::dialogParent()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("ZorvaneWindow"))
            return widget;
    }
    return nullptr;
}

ZDataPack ZMonitorManager::packPushStreams() const
{
    return m_pushStreams->pack(ZDataPack());
}

void ZMonitorManager::loadPushStreams(const ZDataPack &pack)
{
    const ZDataPack streams = firstChildNamed(pack, QStringLiteral("PushStreams"));
    if (!streams.isValid())
        return;
    const ZDataPack stream = firstChildNamed(streams, QStringLiteral("pushStream"));
    m_pushStreams->load(stream.isValid() ? stream : ZDataPack());
}

void ZMonitorManager::setMonitorsOpened(bool open)
{
    if (!m_container)
        return;
    for (ZMonitorItem *monitor : monitorList()) {
        if (monitor->getInfo().bClosed == !open)
            continue;
        st_MonitorInfoStru record = monitor->getInfo();
        record.bClosed = !open;
        ZMonitorCommands::runModifyMonitorCommand(monitor->guid(), record, true);
    }
}

void ZMonitorManager::setOutputVideoValue(int index, int value)
{
    if (!m_container)
        return;
    IVideoPlayerCOM *engine = ZShowEngine::player();
    const bool batched = engine && engine->BeginUpdate() >= 0;
    for (ZMonitorItem *screen : screenList()) {
        for (ZRenderRectBase *rect : screen->getRenderRectList()) {
            IZorvaneRenderItem *item = rect->renderItem();
            if (rect->group() != 4 || !item)
                continue;
            VIDEO_PROPERTY property{};
            if (item->GetVideoProperty(&property) < 0)
                continue;
            (index == 1 ? property.brightness : property.contrast) = float(value / 100.0);
            item->SetVideoProperty(&property);
        }
    }
    if (batched)
        engine->EndUpdate();
}

void ZMonitorManager::setOutputBrightness(int value)
{
    setOutputVideoValue(1, value);
}

void ZMonitorManager::setOutputContrast(int value)
{
    setOutputVideoValue(2, value);
}

namespace zmonitorfeeds {
using NdiPanel = ZInstalledHook<NdiSendPanelHooks>;
using PushStreamForm = ZInstalledHook<PushStreamFormMaker>;
} // namespace zmonitorfeeds

void installNdiSendPanelHooks(const NdiSendPanelHooks &hooks)
{
    zmonitorfeeds::NdiPanel::install(hooks);
}

void installPushStreamFormMaker(PushStreamFormMaker maker)
{
    zmonitorfeeds::PushStreamForm::install(maker);
}

bool ZMonitorManager::applyNdiSettings(int button)
{
    const NdiSendPanelHooks &hooks = zmonitorfeeds::NdiPanel::get();
    if (button != ZFrameDialog::Ok || !m_ndiPanel || !hooks.settings)
        return false;
    const QMap<ZMonitorItem *, st_MonitorNDIConfig> settings = hooks.settings(m_ndiPanel);
    const QList<ZMonitorItem *> alive = monitorList();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        // A monitor removed while the dialog ran is skipped
        if (alive.contains(it.key()))
            it.key()->updateNDISetting(it.value(), false);
    }
    return false;
}

void ZMonitorManager::ndiSendSetting()
{
    const NdiSendPanelHooks &hooks = zmonitorfeeds::NdiPanel::get();
    QWidget *panel = hooks.make ? hooks.make() : nullptr;
    if (!panel)
        return;
    m_ndiPanel = panel;
    ZFrameDialog dialog(tr("NDI发送"), panel, dialogParent(),
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::NoButton,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    dialog.setMargin(27, 22, 27, 20);
    QPointer<ZMonitorManager> self(this);
    dialog.setStandardGuardian([self](ZFrameDialog::StandardButton button) {
        return self ? self->applyNdiSettings(button) : false;
    });
    emit settingsDialogWanted(2089);
    dialog.exec(dialogParent());
    m_ndiPanel = nullptr;
}

void ZMonitorManager::pushStreamSetting()
{
    const PushStreamFormMaker maker = zmonitorfeeds::PushStreamForm::get();
    ZDialogContentBase *body = maker ? maker() : nullptr;
    if (!body)
        return;
    ZFrameDialog dialog(tr("直播推流-rtmp"), body, dialogParent(),
                        ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), ZFrameDialog::NoButton,
                        ZFrameDialog::ResizeFlags(), false, QMargins(20, 26, 20, 10));
    // A refused address keeps the dialog open
    dialog.setStandardGuardian([body](ZFrameDialog::StandardButton button) {
        return button == ZFrameDialog::Ok && !body->onOk();
    });
    st_PushStreamStru record = m_pushStreams->setting();
    dialog.initDialog(&record);
    emit settingsDialogWanted(2094);
    if (dialog.exec(dialogParent()) != ZFrameDialog::Ok)
        return;
    dialog.getResult(&record);
    m_pushStreams->applySetting(record);
}
