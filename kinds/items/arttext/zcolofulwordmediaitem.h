#pragma once

#include <QImage>
#include <QMutex>
#include <memory>

#include "kinds/items/arttext/zcolorfulwordparam.h"
#include "model/media/zgeneratedimagemediaitembase.h"

class QWidget;
class ZMediaGroup;

namespace ColorfulWord {
class ZColorfulWord;
}

// Art text (0x8000000): an animated, styled text that its own renderer draws, frame by frame, on
// the engine's memory-image thread. Its settings live in the project's state map under its GUID;
// its size and name follow them. Main thread, except the frames.
class ZV_EXPORT ZColofulWordMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    ZColofulWordMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZColofulWordMediaItem() override;

    // The item under the GUID with the default settings, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZColofulWordMediaItem *create(const QString &guid, ZMediaGroup *group);
    // The item of a saved pack, named after the pack's name when it has one (announced); owned by
    // the caller. Registered for 0x8000000.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // A copy of the settings. Any thread.
    ColorfulWord::ZColorfulWordParam settings() const;
    // Takes every value (the size held to 1–3840 × 1–2160); width and height from the size, the
    // name from the text (not announced); the renderer takes them at its next frame.
    void applySettings(const ColorfulWord::ZColorfulWordParam &settings);
    // True from a change of the settings until the next frame takes them. Any thread.
    bool settingsChanged() const;
    // The item's own editor ("幻彩字设置") over the parent: Apply and Ok each run one
    // ModifyColorfulWord with the editor's settings; Cancel runs none. Main thread.
    void openSettings(QWidget *parent);
    // Runs one ModifyColorfulWord for this item with the settings.
    void executeModify(const ColorfulWord::ZColorfulWordParam &settings);

    // One renderer step with the settings taken when changed; served without a pause (the
    // renderer keeps its own time). Engine thread.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    // The last frame served (null before the first). Any thread.
    QImage drawPicture() const override;

    // A pack whose name differs from the item's renames it (announced); nothing else is read.
    void updateFromPack(const ZDataPack &pack) override;

protected:
    // The settings in their stream form, kept in the project's state map.
    QByteArray serializedState() const override;
    // A readable record replaces the settings (size taken, name kept); a bad one changes nothing.
    void restoreSerializedState(const QByteArray &state) override;

private:
    void deriveFromSettings();
    void markChanged();

    std::unique_ptr<ColorfulWord::ZColorfulWord> m_renderer;
    ColorfulWord::ZColorfulWordParam m_settings;
    bool m_settingsChanged = false;
    QImage m_served;
    mutable QMutex m_servedLock;
};
