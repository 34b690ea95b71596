#pragma once

#include <functional>

#include "engine/core/izorvanefile.h"
#include "kinds/items/soframes/st_soframesmediastru.h"
#include "model/media/zcorefilemediaitembase.h"

class QWidget;
class ZMediaGroup;

// An image sequence (0x10000000): the pictures of a folder played at a frame rate. Main thread.
class ZV_EXPORT ZSOFramesMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    // The item under the GUID for the folder at the frame rate, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager, which
    // initialises it at once.
    static ZSOFramesMediaItem *create(const QString &guid, const QString &folder, int fps, ZMediaGroup *group);

    // Asks for a folder of pictures and a frame rate (1 to 60) over the active window; Ok keeps
    // the dialog open with a tip while the folder is empty, missing or holds no picture. After Ok
    // the callback gets the folder and the rate. Main thread.
    static void folderDialog(const QString &title, const QString &folder, int fps,
                             const std::function<void(const QString &, int)> &callback);

    // The record with the item's folder path.
    st_SOFramesMediaStru settings() const;
    // Takes the frame rate and the path of the record.
    void applySettings(const st_SOFramesMediaStru &settings);
    // The item's own settings ("设置序列帧": its folder and frame rate), then changeSettings.
    void editSettings(QWidget *parent);
    // Another folder replaces the medium (ReplaceMedia queued); only another rate runs one
    // SOFramesSetting. Takes the rate, then runs the installed change. Main thread.
    void changeSettings(const QString &folder, int fps);
    // What a change of settings runs beyond taking the rate (the medium replaced, the programs
    // stopped, the command run), given the rate asked and the one held before. The surfaces
    // install it at wiring.
    using SettingsChange = void (*)(ZSOFramesMediaItem *item, const QString &folder, int fps, int before);
    static void installSettingsChange(SettingsChange change);
    int fps() const { return m_fps; }
    // A frame rate outside 1 to 60 reads as 30.
    static int heldFps(int fps) { return fps >= 1 && fps <= 60 ? fps : 30; }
    // The length of a number of pictures at the rate (ms, the rate held).
    static qint64 sequenceLength(int frames, int fps) { return qint64(frames) * 1000 / heldFps(fps); }
    // Counts the folder's pictures: with some, the length at the rate, the first picture's size
    // and ready; without, a failed source. Pool thread or main thread.
    bool initMedia() override;
    // The sequence's first frame: the first picture of the folder by the sequence filters; empty
    // when there is none.
    QString firstFramePath() const;
    bool pictureSequenceFirstFrame(QString *first) const override;

    // Opens the folder as a picture sequence at the frame rate.
    long openCore(IZorvaneMedia *core) override;
    // The item of a saved pack, its folder and frame rate taken; owned by the caller. Registered for its type.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the kind's settings keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its folder and frame rate taken, its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    int m_fps = 25;
};
