#pragma once

#include "zcolorfulwordparam.h"
#include "zgeneratedimagemediaitembase.h"

class QWidget;
class ZMediaGroup;

// Art text (0x8000000): its words drawn as a picture of the look's size. Its size and name follow
// its look; its pack carries only the base keys. Main thread, except the drawing on the engine's
// thread.
class ZV_EXPORT ZColofulWordMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    ZColofulWordMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);

    // The item under the GUID with the default settings, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZColofulWordMediaItem *create(const QString &guid, ZMediaGroup *group);
    // The item of a saved pack, named after the pack's name when it has one (announced); owned by
    // the caller. Registered for 0x8000000.
    static ZMediaItemBase *fromPack(ZDataPack pack);

    // A copy of the look. Any thread.
    ColorfulWord::ZColorfulWordParam settings() const;
    // Takes every value; width and height from the size, the name from the text (not announced);
    // marks the settings changed.
    void applySettings(const ColorfulWord::ZColorfulWordParam &settings);
    // Set by applySettings; the renderer clears it when it takes the settings.
    bool settingsChanged() const { return m_settingsChanged; }
    // The item's own editor ("幻彩字设置") over the parent: Apply and Ok each run one
    // ModifyColorfulWord with the editor's settings; Cancel runs none. Main thread.
    void openSettings(QWidget *parent);
    // Runs one ModifyColorfulWord for this item with the settings.
    void executeModify(const ColorfulWord::ZColorfulWordParam &settings);

    // The words at the look's size: each line centred, in the look's font and fill, on its
    // background.
    QImage drawPicture() const override;

    // A pack whose name differs from the item's renames it (announced); nothing else is read.
    void updateFromPack(const ZDataPack &pack) override;

protected:
    // The look in its stream form, kept in the project's state map.
    QByteArray serializedState() const override;
    void restoreSerializedState(const QByteArray &state) override;

private:
    void deriveFromSettings();

    ColorfulWord::ZColorfulWordParam m_settings;
    bool m_settingsChanged = false;
};
