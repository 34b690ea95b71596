#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

#include "base/core/zfileinimanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "model/project/document/zvideorecordmanager.h"

namespace {

ZDataPack throughXml(const ZDataPack &pack)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    pack.writeXml(writer);
    writer.writeEndDocument();
    QXmlStreamReader reader(bytes);
    reader.readNextStartElement();
    ZDataPack back;
    back.readXml(reader);
    return back;
}

// The folder of the last new project is the user's ("Zorvane Vox.ini"), not the configuration
// store's: one there is not taken
TEST(VideoRecordSettings, DefaultsTakeTheUsersProjectPathWithItsSlashesOrTheDesktop)
{
    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), QString());
    ZConfiger::instance()->setConfigValue(QStringLiteral("ProjectPath"), QStringLiteral("/srv/elsewhere"));
    st_VideoRecordStru record = ZVideoRecordManager::defaults();
    EXPECT_EQ(record.path, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(record.name, "合成");
    EXPECT_EQ(record.size, "1920*1080");
    EXPECT_EQ(record.position, "0,0,1920,1080");
    EXPECT_EQ(record.quality, 1);
    EXPECT_EQ(record.videoBitrate, 2048);
    EXPECT_EQ(record.fps, 1);
    EXPECT_EQ(record.audioBitrate, 1);
    EXPECT_EQ(record.audioSampleRate, 3);
    EXPECT_EQ(record.recordType, 0);
    EXPECT_FALSE(record.customSize || record.visible || record.editable || record.customRate);

    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), QStringLiteral("/srv/shows/out"));
    EXPECT_EQ(ZVideoRecordManager::defaults().path, "/srv/shows/out");
    ZFileIniManager::setValue(QLatin1String(ZUserKey::ProjectPath), QString());
    ZConfiger::instance()->setConfigValue(QStringLiteral("ProjectPath"), QString());
}

TEST(VideoRecordSettings, PackRoundTripsThroughXmlAndAnEmptyPackReadsEmpty)
{
    ZVideoRecordManager *manager = ZVideoRecordManager::instance();
    QSharedPointer<st_VideoRecordStru> shared = manager->settings();
    const st_VideoRecordStru saved = *shared;

    *shared = st_VideoRecordStru{"clip", "/tmp/out", "1280*720", true, false, true, true, "10,20,1280,720",
                                 2, 1, 3, 4096, 5, 6, 7};
    const ZDataPack pack = manager->writePack();
    EXPECT_EQ(pack.name(), "VideoRecord");
    EXPECT_EQ(pack.attributes().keys(),
              (QList<QString>{"name", "path", "size", "customSize", "visible", "editable", "customRate", "position",
                              "quality", "recordType", "recordRegion", "videoBitrate", "fps", "audioBitrate",
                              "audioSampleRate"}));
    EXPECT_EQ(pack.childCount(), 0);

    ZDataPack empty;
    empty.setName("VideoRecord");
    manager->readPack(empty);
    EXPECT_EQ(manager->settings(), shared);
    EXPECT_TRUE(shared->name.isEmpty() && shared->path.isEmpty() && shared->size.isEmpty() && shared->position.isEmpty());
    EXPECT_FALSE(shared->customSize || shared->visible || shared->editable || shared->customRate);
    EXPECT_EQ(shared->videoBitrate, 0);
    EXPECT_EQ(shared->quality + shared->recordType + shared->recordRegion + shared->fps + shared->audioBitrate
                  + shared->audioSampleRate,
              0);

    manager->readPack(throughXml(pack));
    EXPECT_EQ(shared->name, "clip");
    EXPECT_EQ(shared->path, "/tmp/out");
    EXPECT_EQ(shared->size, "1280*720");
    EXPECT_TRUE(shared->customSize);
    EXPECT_FALSE(shared->visible);
    EXPECT_TRUE(shared->editable);
    EXPECT_TRUE(shared->customRate);
    EXPECT_EQ(shared->position, "10,20,1280,720");
    EXPECT_EQ(shared->quality, 2);
    EXPECT_EQ(shared->recordType, 1);
    EXPECT_EQ(shared->recordRegion, 3);
    EXPECT_EQ(shared->videoBitrate, 4096);
    EXPECT_EQ(shared->fps, 5);
    EXPECT_EQ(shared->audioBitrate, 6);
    EXPECT_EQ(shared->audioSampleRate, 7);
    *shared = saved;
}

} // namespace
