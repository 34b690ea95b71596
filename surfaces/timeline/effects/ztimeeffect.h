#pragma once

#include <QMap>
#include <QObject>
#include <QReadWriteLock>
#include <QVector>
#include <functional>

#include "model/effects/ieffectcurves.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"

class QAction;
class QMenu;
class ZEffectItem;
class ZProgramFileItemBase;

// The time effects of one program file item: at most one effect item per time-effect id, whose
// "effectItem" packs hang under this "TimeEffects" pack (a child of the file's pack), so they are
// saved, copied and sent with the file. Main thread, except the read-locked lookups.
class ZV_EXPORT ZTimeEffect : public QObject, public IEffectCurves
{
    Q_OBJECT

public:
    // The owner is the file item (also the QObject parent); may be null.
    explicit ZTimeEffect(ZProgramFileItemBase *owner = nullptr);
    ~ZTimeEffect() override;

    static constexpr int VolumeEffect = 3;
    static constexpr int OpacityEffect = 6;
    // Change flag of the owner's refresh after a volume switch.
    static constexpr qint64 VolumeChanged = 0x20000;

    // Whether the id is on. Any thread.
    bool hasEffect(int id) const;
    // The ids on, ascending. Any thread.
    QList<int> effectIds() const;
    // The item of the id, or null. Any thread.
    ZEffectItem *effectItem(int id) const;
    // Switches the id on (a new item from the catalogue, its pack last under pack()), then
    // effectSwitch(id, true); a volume switch with notifyOwner refreshes the owner. An id on
    // already: its item, no signal. Null for an id the catalogue lacks.
    ZEffectItem *addEffect(int id, bool notifyOwner);
    // Switches the id off: its pack and item go, the owner's rectangle, opacity or volume shows
    // the stored values again, then effectSwitch(id, false). Nothing when off.
    void removeEffect(int id, bool notifyOwner);
    // One value per line of the id at the program time; the catalogue's start values for the
    // owner when the id is off. Any thread.
    QVector<double> valuesAt(int id, qint64 time) const override;
    // Hands the on placement kinds (position, size, rotation), opacity and volume at the program
    // time to the owner's rectangle and engine item, for display only: no record, no command.
    void applyToDisplay(qint64 time);
    ZDataPack pack() const { return m_pack; }
    // Rebuilds the items from the source's stored "TimeEffects" (when it has one), then hangs
    // this pack under the file pack after "Effects".
    void attachTo(const ZDataPack &filePack, const ZDataPack &source = ZDataPack::nullPack());

    // Display name of an id (empty outside 0 to 25).
    static QString effectName(int id);
    // A new menu for the owner; the caller owns it.
    QMenu *createMenu();
    // The time-effect entries for the file (null: the selected file item).
    static void fillMenu(QMenu *menu, ZProgramFileItemBase *file);
    static QAction *addMenuEntry(ZProgramFileItemBase *file, QMenu *menu, int id, const QString &letter);
    // A menu entry: an id paired with a render effect adds or removes that effect by command
    // (switching an on time effect off as well); any other id switches directly.
    void toggleEffect(int id);
    // Length of the fade of slot_fade, ms (the owner's switch-effect length, at most half the file).
    void setFadeLengthSource(const std::function<int()> &source) { m_fadeLength = source; }
    int fadeLength() const;

public slots:
    void slot_action();
    // Fades opacity and volume in and out over the fade length.
    void slot_fade();

signals:
    void effectSwitch(int id, bool on);

private:
    void refreshOwner(int id, bool notifyOwner);
    // Puts the owner's stored place, angle, opacity or volume back for an id switched off.
    void restoreStored(int id);

    ZProgramFileItemBase *m_owner = nullptr;
    QMap<int, ZEffectItem *> m_effects;
    ZDataPack m_pack;
    std::function<int()> m_fadeLength;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
};
