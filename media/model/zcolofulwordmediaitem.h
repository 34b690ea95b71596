#pragma once

#include "izorvanefile.h"
#include "zcolorfulwordparam.h"
#include "zcorefilemediaitembase.h"

class QWidget;
class ZMediaGroup;

// Art text drawn as a picture (0x8000000). Its size and name follow its settings. Main thread.
class ZV_EXPORT ZColofulWordMediaItem : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    using ZCoreFileMediaItemBase::ZCoreFileMediaItemBase;

    // The item under the GUID with the default settings, added last to the group (null: no
    // parent) without notification. The caller registers it with the media manager.
    static ZColofulWordMediaItem *create(const QString &guid, ZMediaGroup *group);

    const ColorfulWord::ZColorfulWordParam &settings() const { return m_settings; }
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

    // Until the kind draws its own pictures the object plays the record's path.
    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

private:
    void deriveFromSettings();

    ColorfulWord::ZColorfulWordParam m_settings;
    bool m_settingsChanged = false;
};
