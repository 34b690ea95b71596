#include "kinds/items/device/zprogramdevicefileitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include "model/media/zdecklinkdevices.h"
#include "kinds/items/device/zdevicemediaitem.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediatypes.h"
#include "base/core/zsafeobjectregistry.h"

namespace zprogramdevicefileitem {
constexpr int LoadWaitMs = 2000;
constexpr int LoadStepMs = 10;

} // namespace zprogramdevicefileitem

ZGlobalInitializer::FileItemCreator deviceFileItemCreator()
{
    return [](const QString &guid, ZMediaItemBase *media) -> ZProgramFileItemBase * {
        return new (std::nothrow) ZProgramDeviceFileItem(guid, media);
    };
}

void ZProgramDeviceFileItem::setPlayState(int state)
{
    ZProgramSingleFileItem::setPlayState(state);
    if (state == PS_CLOSED)
        reopenClosedInput();
}

void ZProgramDeviceFileItem::reopenClosedInput()
{
    auto *device = qobject_cast<ZDeviceMediaItem *>(mediaItem());
    if (!device)
        return;
    const QStringList parts = device->deviceNameParts();
    if (parts.value(0) == QLatin1String("BlackMagic")) {
        const QStringList format = device->formatText().split(QLatin1Char(','));
        const QString defaultText = QCoreApplication::translate("ZProgramDeviceFileItem", "默认");
        if (format.size() == 4 && format.at(1) == defaultText && format.at(2) == defaultText
            && format.at(3) == defaultText) {
            int mode = 0;
            QString colour;
            // Without a device of that name the stored format stays as it is
            detectDeckLinkInputFormat(parts.value(1), colour, mode);
            if (!colour.isEmpty()) {
                const QString modeText = mode < 0 ? QStringLiteral("unKnown") : formatCodeText(mode);
                device->setDetectedFormat(QStringLiteral("format_code=%1&video_input=%2&raw_format=%3")
                                              .arg(modeText, format.at(0), colour));
            }
        }
    }
    if (device->openCore(coreObj()) != 0)
        return;
    // Other events run while we wait; the item or its media may go meanwhile.
    QPointer<ZDeviceMediaItem> guard(device);
    if (!isLoaded()) {
        QElapsedTimer waited;
        waited.start();
        while (!isLoaded() && waited.elapsed() < zprogramdevicefileitem::LoadWaitMs) {
            QCoreApplication::processEvents();
            if (!ZSafeObjectRegistry::instance()->isAlive(this) || !guard)
                return;
            QThread::msleep(zprogramdevicefileitem::LoadStepMs);
        }
    }
    play(0);
    device->setInitState(3);
}
