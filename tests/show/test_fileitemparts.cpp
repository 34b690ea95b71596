#include <QStringList>

#include <algorithm>
#include <functional>

#include "showfixture.h"
#include "izorvanemedia.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediatypes.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace showtest;

namespace {

// A file item kind that overrides the virtuals the item's parts call back through, and logs each
// call that reaches it.
class LoggingFile : public ZProgramFileItemBase
{
public:
    using ZProgramFileItemBase::ZProgramFileItemBase;
    QStringList calls;

    bool setPlayProperty(const ZPlayProperty &property, bool sync) override
    {
        calls << QStringLiteral("setPlayProperty");
        return ZProgramFileItemBase::setPlayProperty(property, sync);
    }
    void setEndMode(int mode, bool force, bool exclusiveInProgram, bool notify) override
    {
        calls << QStringLiteral("setEndMode %1").arg(mode);
        ZProgramFileItemBase::setEndMode(mode, force, exclusiveInProgram, notify);
    }
    void setPlayMode(int mode, bool force, bool sync) override
    {
        calls << QStringLiteral("setPlayMode %1").arg(mode);
        ZProgramFileItemBase::setPlayMode(mode, force, sync);
    }
    void syncClones(int flags) override
    {
        calls << QStringLiteral("syncClones %1").arg(flags);
        ZProgramFileItemBase::syncClones(flags);
    }
    bool setVideoProperty(const VIDEO_PROPERTY &property) override
    {
        calls << QStringLiteral("setVideoProperty");
        return ZProgramFileItemBase::setVideoProperty(property);
    }
    bool setLocked(bool locked, bool sync) override
    {
        calls << QStringLiteral("setLocked");
        return ZProgramFileItemBase::setLocked(locked, sync);
    }
    void setPlayState(int state) override
    {
        calls << QStringLiteral("setPlayState %1").arg(state);
        ZProgramFileItemBase::setPlayState(state);
    }
    void onCoreOpened() override
    {
        calls << QStringLiteral("onCoreOpened");
        ZProgramFileItemBase::onCoreOpened();
    }
    void refreshLabel() override
    {
        calls << QStringLiteral("refreshLabel");
        ZProgramFileItemBase::refreshLabel();
    }
    void setSoundCard(int card, bool sync) override
    {
        calls << QStringLiteral("setSoundCard %1").arg(card);
        ZProgramFileItemBase::setSoundCard(card, sync);
    }
    bool readPosition(qint64 &position) const override
    {
        const_cast<LoggingFile *>(this)->calls << QStringLiteral("readPosition");
        return ZProgramFileItemBase::readPosition(position);
    }
};

class FileItemParts : public ShowTest
{
protected:
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
    }
    // Placed as the program container places a file its creator made.
    LoggingFile *placeLogging(ZMediaItemBase *item)
    {
        const QString guid = ZSafeObjectRegistry::createGuid();
        auto *file = new LoggingFile(guid, item);
        file->bind(filePack(item, rectAt(0, 0, 100, 100), guid));
        file->createCore(item, file->previewMode());
        if (!program->addProgFile(layer, file, false)) {
            delete file;
            return nullptr;
        }
        showFrame(file);
        return file;
    }
};

} // namespace

// The item's play, mode, sound, copy and engine-object steps call the item's virtuals, so a kind's
// overrides run whichever part does the work.
TEST_F(FileItemParts, StepsReachTheKindsOverrides)
{
    ZMediaItemBase *video = makeMedia(MT_Video, "v", 30000);
    LoggingFile *file = placeLogging(video);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->coreObj(), nullptr);
    LoggingFile *other = placeLogging(makeMedia(MT_Video, "w", 20000));
    ASSERT_NE(other, nullptr);
    st_ProgramFileInfoStru record = *file->fileInfo();
    record.locked = true;
    record.endMode = 1;
    record.playMode = 1;
    const QString endMode = QStringLiteral("setEndMode %1");
    const QString card = QStringLiteral("setSoundCard %1");
    const QString sync = QStringLiteral("syncClones %1");
    const struct
    {
        const char *step;
        std::function<void()> run;
        QStringList reached;
    } cases[] = {
        {"play mode 3", [&] { file->setPlayMode(3, false, false); }, {endMode.arg(2), "setPlayProperty"}},
        {"end mode 1", [&] { file->setEndMode(1, true, false, true); },
         {"setPlayProperty", sync.arg(ZProgramFileItemBase::CloneEndMode)}},
        {"next resource", [&] { file->setNextPlayResource("x", false, true); },
         {sync.arg(ZProgramFileItemBase::CloneNextResource), endMode.arg(1)}},
        {"time cut", [&] { file->setTimeCutEnabled(true, true); }, {"setPlayProperty"}},
        {"lost signal", [&] { file->setLostSignalState(1, true); },
         {sync.arg(ZProgramFileItemBase::CloneLostSignal)}},
        {"sound card", [&] { file->setSoundCard(0, true); }, {sync.arg(ZProgramFileItemBase::CloneSoundCard)}},
        {"record applied", [&] { file->applyFileInfo(record, false); },
         {"setVideoProperty", "setLocked", endMode.arg(1), "setPlayMode 1",
          sync.arg(ZProgramFileItemBase::CloneEndMode)}},
        {"settings of another item", [&] { file->copySettingsFrom(other, false, false, false); },
         {"setVideoProperty", "setLocked", card.arg(record.soundCard)}},
        {"play state pulled", [&] { file->refreshPlayState(); }, {"setPlayState"}},
        {"first open", [&] { file->setPlayState(PS_OPENED); }, {"onCoreOpened"}},
        {"preview mode", [&] { file->applyPreviewMode(); }, {"refreshLabel"}},
        {"position", [&] { (void)file->currentPosition(); }, {"readPosition"}},
        {"run-time state", [&] { file->storeRuntimeState(); }, {"readPosition"}},
    };
    for (const auto &c : cases) {
        file->calls.clear();
        c.run();
        for (const QString &call : c.reached) {
            const bool reached = std::any_of(file->calls.cbegin(), file->calls.cend(),
                                             [&call](const QString &made) { return made.startsWith(call); });
            EXPECT_TRUE(reached) << c.step << ": " << call.toStdString() << " not in "
                                 << file->calls.join(", ").toStdString();
        }
    }
}
