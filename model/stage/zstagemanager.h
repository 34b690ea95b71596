#pragma once

#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QString>
#include <functional>

#include "base/core/zinstance.h"

class ZStageItem;

// The process-wide stage manager: owns the stages and knows the current one. Changes happen on
// the main thread; the list may be read from any thread.
class ZV_EXPORT ZStageManager : public QObject, public Instance<ZStageManager>
{
    Q_OBJECT
    friend class Instance<ZStageManager>;

public:
    using StagePredicate = std::function<bool(ZStageItem *)>;

    ~ZStageManager() override;

    // Creates "RealStage" and "PreeditStage" unless an object already has their GUID.
    virtual void createDefaultStages();
    // Current stage none (2106 when there was one), 2102 per stage, the stages deleted, then 2103.
    virtual void clear();
    // A new owned stage; the stage already listed under that id when there is one. The real
    // stage becomes current without 2106; the two built-in stages send 2101 with the new stage.
    virtual ZStageItem *createStage(const QString &id, const QString &name);
    // Removes the registered stage of that GUID.
    virtual void removeStage(const QString &id);
    // Sends 2102, then takes the stage out of the list (deleting it when the list owns it). The
    // current stage, when removed, leaves none current (2106). No effect for an unlisted stage.
    virtual void removeStage(ZStageItem *stage);
    virtual int stageCount() const;
    // Under the read lock: the first stage whose GUID equals the text (letter case counts).
    virtual ZStageItem *findStage(const QString &id) const;
    // Under the read lock: the stages for which the predicate holds (all without one), in order.
    virtual QList<ZStageItem *> stages(const StagePredicate &predicate = StagePredicate()) const;
    // Stores the stage and sends 2106 when it differs from the current one.
    virtual void setCurrentStage(ZStageItem *stage);
    virtual ZStageItem *currentStage() const { return m_current; }

    // Lists a stage that its caller keeps owning (it must be removed before it is deleted).
    void addStage(ZStageItem *stage);

private:
    ZStageManager();

    mutable QReadWriteLock m_lock;
    QList<QSharedPointer<ZStageItem>> m_stages;
    ZStageItem *m_current = nullptr;
};

// The stage manager.
ZV_EXPORT ZStageManager *StageManagerGetter();
