#pragma once

#include <QList>
#include <QString>

class ZDataPack;
class ZMediaGroup;
class ZMediaItemBase;
class ZMediaItemMap;
class ZMediaManager;
class ZMediaNode;

// The media library's sections of the project file: the five writers and the five readers.
// Main thread.
class ZMediaLibraryFile
{
public:
    ZMediaLibraryFile(ZMediaManager &owner, const ZMediaItemMap &items);
    ZMediaLibraryFile(const ZMediaLibraryFile &) = delete;
    ZMediaLibraryFile &operator=(const ZMediaLibraryFile &) = delete;

    ZDataPack writeMediaLibs() const;
    ZDataPack writeTmpLib() const;
    ZDataPack writePrePlanLib() const;
    ZDataPack writeProgramLib() const;
    ZDataPack writeSubProgramLib() const;
    void readMediaLibs(const ZDataPack &pack, bool merge, ZMediaGroup *parent);
    void readGroupPacks(const ZDataPack &pack, bool merge, QList<ZMediaGroup *> &keptGroups,
                        QList<ZMediaItemBase *> &keptItems, ZMediaNode *parent);
    void readPrePlanLib(const ZDataPack &pack, bool batch);
    void readProgramLib(const ZDataPack &pack);
    void readSubProgramLib(const ZDataPack &pack);
    void readTmpLib(const ZDataPack &pack);

private:
    ZDataPack writePreplanGroups(const QString &section, int groupType, const QString &groupPack) const;
    void readProgramGroups(const ZDataPack &pack, int groupType);
    void readMediaGroupPack(const ZDataPack &child, bool merge, QList<ZMediaGroup *> &keptGroups,
                            QList<ZMediaItemBase *> &keptItems, ZMediaNode *parent);
    void readPlaylistPack(const ZDataPack &child, bool merge, QList<ZMediaItemBase *> &keptItems, ZMediaNode *parent);

    ZMediaManager &m_owner;
    const ZMediaItemMap &m_items;
};
