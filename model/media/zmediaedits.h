#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ZMediaItemBase;
class ZMediaGroup;
class ZMediaManager;
struct PointRect;

// The media manager's edits of the library: replacing an item by a file, pasting groups and
// pre-plans, and splitting a source into pieces named from the Zeta inputs. Main thread.
class ZMediaEdits
{
public:
    explicit ZMediaEdits(ZMediaManager &owner);
    ZMediaEdits(const ZMediaEdits &) = delete;
    ZMediaEdits &operator=(const ZMediaEdits &) = delete;

    void replaceMediaItem(ZMediaItemBase *oldItem, const QString &newPath, const QString &newGuid,
                          const QMap<QString, QString> &fileGuids);
    void pasteNodes(int mode, const QStringList &guids, const QString &targetGuid);
    QList<ZMediaItemBase *> splitIntoInputs(ZMediaItemBase *source, int rows, int columns, ZMediaGroup *target);
    ZMediaItemBase *createSplitPiece(const QString &guid, const QString &name, ZMediaItemBase *source,
                                     const PointRect &region);
    void syncSplitInputs();
    static const QStringList &splitPieceGuids();
    static QStringList splitPieceGuidsFor(const QString &sourceGuid, int count);

private:
    ZMediaManager &m_owner;
};
