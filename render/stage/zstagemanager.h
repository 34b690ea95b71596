#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "zinstance.h"

class ZStageItem;

// The process-wide stage manager.
class ZV_EXPORT ZStageManager : public QObject, public Instance<ZStageManager>
{
    Q_OBJECT
    friend class Instance<ZStageManager>;

public:
    // Registers a stage under its GUID (not owned).
    void addStage(ZStageItem *stage);
    void removeStage(ZStageItem *stage);
    // The stage registered under that id (letter case ignored), or null.
    ZStageItem *findStage(const QString &id) const;
    ZStageItem *currentStage() const { return m_current; }
    void setCurrentStage(ZStageItem *stage) { m_current = stage; }

private:
    ZStageManager();

    QList<ZStageItem *> m_stages;
    ZStageItem *m_current = nullptr;
};

// The stage manager.
ZV_EXPORT ZStageManager *StageManagerGetter();
