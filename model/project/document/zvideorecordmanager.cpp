#include "model/project/document/zvideorecordmanager.h"

#include <QStandardPaths>

#include "base/core/zfileinimanager.h"
#include "platform/zconfig/zconfigkeys.h"

ZVideoRecordManager::ZVideoRecordManager()
    : m_settings(QSharedPointer<st_VideoRecordStru>::create(defaults()))
{
    autoRelease = true;
}

st_VideoRecordStru ZVideoRecordManager::defaults()
{
    st_VideoRecordStru record;
    record.name = tr("合成");
    // The folder of the last new project (a per-user value); it keeps its own separators: this
    // system's paths use "/".
    record.path = ZFileIniManager::getValue(QLatin1String(ZUserKey::ProjectPath)).toString();
    if (record.path.isEmpty())
        record.path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    record.size = QStringLiteral("1920*1080");
    record.position = QStringLiteral("0,0,1920,1080");
    record.quality = 1;
    record.videoBitrate = 2048;
    record.fps = 1;
    record.audioBitrate = 1;
    record.audioSampleRate = 3;
    return record;
}

ZDataPack ZVideoRecordManager::writePack() const
{
    const st_VideoRecordStru &r = *m_settings;
    ZDataPack pack;
    pack.setName(QStringLiteral("VideoRecord"));
    pack.setValue(QStringLiteral("name"), r.name);
    pack.setValue(QStringLiteral("path"), r.path);
    pack.setValue(QStringLiteral("size"), r.size);
    pack.setValue(QStringLiteral("customSize"), r.customSize);
    pack.setValue(QStringLiteral("visible"), r.visible);
    pack.setValue(QStringLiteral("editable"), r.editable);
    pack.setValue(QStringLiteral("customRate"), r.customRate);
    pack.setValue(QStringLiteral("position"), r.position);
    pack.setValue(QStringLiteral("quality"), r.quality);
    pack.setValue(QStringLiteral("recordType"), r.recordType);
    pack.setValue(QStringLiteral("recordRegion"), r.recordRegion);
    pack.setValue(QStringLiteral("videoBitrate"), r.videoBitrate);
    pack.setValue(QStringLiteral("fps"), r.fps);
    pack.setValue(QStringLiteral("audioBitrate"), r.audioBitrate);
    pack.setValue(QStringLiteral("audioSampleRate"), r.audioSampleRate);
    return pack;
}

void ZVideoRecordManager::readPack(const ZDataPack &pack, bool fromHost)
{
    Q_UNUSED(fromHost)
    st_VideoRecordStru &r = *m_settings;
    const auto text = [&pack](const char *key) { return pack.value(QLatin1String(key)).toString(); };
    // Texts read back from XML are "true"/"false"; QVariant converts both those and real bools.
    const auto flag = [&pack](const char *key) { return pack.value(QLatin1String(key)).toBool(); };
    const auto number = [&pack](const char *key) { return pack.value(QLatin1String(key)).toInt(); };
    r.name = text("name");
    r.path = text("path");
    r.size = text("size");
    r.customSize = flag("customSize");
    r.visible = flag("visible");
    r.editable = flag("editable");
    r.customRate = flag("customRate");
    r.position = text("position");
    r.quality = number("quality");
    r.recordType = number("recordType");
    r.recordRegion = number("recordRegion");
    r.videoBitrate = number("videoBitrate");
    r.fps = number("fps");
    r.audioBitrate = number("audioBitrate");
    r.audioSampleRate = number("audioSampleRate");
}
