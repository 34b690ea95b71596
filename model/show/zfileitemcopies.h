#pragma once

#include <QString>

class ZDataPack;
class ZProgramFileItemBase;
class ZProgramLayerItem;
class ZFileItemShared;
struct st_ProgramFileInfoStru;

// Copies of a file item's settings: clones and their synchronisation, batch replacements, second
// placements, replacements taking over a replaced item's settings, and whole records applied.
// Main thread.
class ZFileItemCopies
{
public:
    ZFileItemCopies(ZProgramFileItemBase &file, ZFileItemShared &shared) : m_file(file), m_shared(shared) {}

    ZProgramFileItemBase *clone(const ZDataPack &pack, ZProgramLayerItem *layer, bool add, const QString &cloneGroup);
    ZProgramFileItemBase *createReplacement(const ZDataPack &pack, ZProgramLayerItem *layer,
                                            ZProgramFileItemBase *replaced, bool keepCloneAndModes, bool keepClone);
    ZProgramFileItemBase *copyTo(const QString &guid, ZProgramLayerItem *layer, const st_ProgramFileInfoStru &record);
    void applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes);
    void applyPlacedRecord();
    void copySettingsFrom(ZProgramFileItemBase *source, bool x, bool y, bool z);
    void applyCropFrom(const st_ProgramFileInfoStru &record);
    void syncClones(int flags);
    // Off while the item is being placed or its settings are taken over (nothing goes to the clones).
    bool isSyncEnabled() const { return m_syncEnabled; }
    void setSyncEnabled(bool enabled) { m_syncEnabled = enabled; }

private:
    using File = ZProgramFileItemBase;
    // Steps shared by clones and batch replacements: the target takes the look, play property,
    // sound, record values, modes and flags of the source.
    static void adoptSettings(ZProgramFileItemBase &target, const ZProgramFileItemBase &source, bool withOpacity,
                              bool forceEndMode);
    // A new item from the pack sharing this item's engine object, placed in the layer (or this
    // item's layer) with its clone synchronisation off; null when none could be made or placed.
    ZProgramFileItemBase *placeSharing(const ZDataPack &pack, ZProgramLayerItem *layer, bool add);
    // Between two document items: the target takes the follow, output page and its label size of
    // the source.
    static void takeDocumentSettings(ZProgramFileItemBase &target, ZProgramFileItemBase *source);

    ZProgramFileItemBase &m_file;
    ZFileItemShared &m_shared;
    bool m_syncEnabled = true;
};
