#pragma once

#include <QString>

class ZDataPack;
class ZProgramFileItemBase;
class ZProgramLayerItem;
struct st_ProgramFileInfoStru;

// Copies of a file item's settings: clones and their synchronisation, batch replacements, second
// placements, replacements taking over a replaced item's settings, and whole records applied.
// Main thread.
class ZFileItemCopies
{
public:
    explicit ZFileItemCopies(ZProgramFileItemBase &file) : m_file(file) {}

    ZProgramFileItemBase *clone(const ZDataPack &pack, ZProgramLayerItem *layer, bool add, const QString &cloneGroup);
    ZProgramFileItemBase *createReplacement(const ZDataPack &pack, ZProgramLayerItem *layer,
                                            ZProgramFileItemBase *replaced, bool keepCloneAndModes, bool keepClone);
    ZProgramFileItemBase *copyTo(const QString &guid, ZProgramLayerItem *layer, const st_ProgramFileInfoStru &record);
    void applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes);
    void copySettingsFrom(ZProgramFileItemBase *source, bool x, bool y, bool z);
    void applyCropFrom(const st_ProgramFileInfoStru &record);
    void syncClones(int flags);

private:
    using File = ZProgramFileItemBase;
    // Steps shared by clones and batch replacements: look, play property, sound, record values,
    // modes and flags of the source.
    void adoptSettingsOf(const ZProgramFileItemBase *source, bool withOpacity, bool forceEndMode);
    // A new item from the pack sharing this item's engine object, placed in the layer (or this
    // item's layer) with its clone synchronisation off; null when none could be made or placed.
    ZProgramFileItemBase *placeSharing(const ZDataPack &pack, ZProgramLayerItem *layer, bool add);
    // Between two document items: follow, output page and its label size of the source.
    void takeDocumentSettingsOf(ZProgramFileItemBase *source);

    ZProgramFileItemBase &m_file;
};
