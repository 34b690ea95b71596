#pragma once

#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QVector>

#include "model/show/st_programlayerinfostru.h"
#include "base/core/zbinder.h"
#include "base/core/zsafeobject.h"

class IZorvaneMedia;
class ZProgramFileItemBase;
class ZProgramItem;
class ZControlItem;

// One layer of a program: a stack of file items in drawing order (bottom first), its settings
// bound into its "layer" pack. Child of its program; main thread.
class ZV_EXPORT ZProgramLayerItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    using FilePtr = QSharedPointer<ZProgramFileItemBase>;

    ZProgramLayerItem(const st_ProgramLayerInfoStru &info, ZProgramItem *program);
    ZProgramLayerItem(const QString &guid, const QString &name, ZProgramItem *program);
    // Takes the values the pack holds; the pack becomes the layer's pack.
    ZProgramLayerItem(const ZDataPack &pack, ZProgramItem *program);
    ~ZProgramLayerItem() override;

    virtual ZProgramItem *program() const { return m_program; }
    // Takes a file item out for good. Refused (false) when the item is gone from the registry, is
    // in use by another thread at this moment, or belongs to another layer. The flag has no effect.
    virtual bool removeFileItem(ZProgramFileItemBase *file, bool flag);

    QList<FilePtr> files() const;
    int fileCount() const;
    int indexOf(ZProgramFileItemBase *file) const;
    int layerIndex() const;
    QString name() const { return m_info.name; }
    ZDataPack pack() const { return m_binder.pack(); }
    st_ProgramLayerInfoStru info() const { return m_info; }
    bool isLocked() const { return m_info.lock; }
    bool isMuted() const { return m_info.mute; }
    bool isVisible() const { return m_info.visible; }
    bool isEmpty() const;

    // Places a file item, possibly from another layer; content kinds go below the overlays on top.
    bool addFileItem(ZProgramFileItemBase *file);
    // Moves a file item of this layer to an index.
    void insertFileItem(ZProgramFileItemBase *file, int index);
    FilePtr takeFileItem(ZProgramFileItemBase *file);
    ZProgramFileItemBase *createFileItem(const ZDataPack &pack, IZorvaneMedia *core, bool flag);
    void clear();

    // Time-line control items of the layer (owned by the time line).
    QList<ZControlItem *> controls() const { return m_controls; }
    void appendControl(ZControlItem *control);
    void removeControl(ZControlItem *control);
    // Announces the removal of each control item (the flow runs the control-remove command).
    void removeAllControls();

    void gatherKeyPoints(QVector<int> &points) const;
    int getMinDuration() const;

    // Each setting change is announced on ZShowFlowEvents; the flow runs the layer-change
    // command, so it is undoable and forwarded.
    void setName(const QString &name);
    void setMute(bool mute);
    void setVisible(bool visible);
    void setHeight(int height);
    void applyInfo(const st_ProgramLayerInfoStru &info);

private:
    void bindRecord();
    void runChange(const st_ProgramLayerInfoStru &info);
    // Runs the change of one field of the layer's record.
    template <class T>
    void changeField(T st_ProgramLayerInfoStru::*field, const T &value)
    {
        st_ProgramLayerInfoStru changed = m_info;
        changed.*field = value;
        runChange(changed);
    }
    FilePtr wrap(ZProgramFileItemBase *file);

    // The record outlives the binder that reads it.
    st_ProgramLayerInfoStru m_info;
    ZBinder m_binder;
    ZProgramItem *m_program = nullptr;
    QList<FilePtr> m_files;
    mutable QRecursiveMutex m_mutex;
    QList<ZControlItem *> m_controls;
};
