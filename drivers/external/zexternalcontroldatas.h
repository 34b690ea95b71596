#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

// The one list of what an external controller can make the show do: 56 actions with names, a
// two-level grouping for the mapping pages, an executor and a state getter each. Built whole by
// its constructor, read-only afterwards. Executors and getters run on the main thread and go
// through the user operations, commands, settings and managers of the program.
class ZV_EXPORT ZExternalControlDatas : public QObject, public Instance<ZExternalControlDatas>
{
    Q_OBJECT
    friend class Instance<ZExternalControlDatas>;

public:
    ~ZExternalControlDatas() override;

    // The action's name; empty for an id outside the catalogue.
    QString actionName(ExternalControlID id) const { return m_actionNames.value(id); }
    // Group 0 general, 1 effect parameters, 2 pre-plan calls; empty for other ids.
    QString groupName(int group) const { return m_groupNames.value(group); }
    // Sub-groups of group 1: 0 strobe, 1 auto scale, 2 auto shake; empty for other ids.
    QString subGroupName(int subGroup) const { return m_subGroupNames.value(subGroup); }
    // The executor; an empty function for an id outside the catalogue.
    ExternalControlExecutor executor(ExternalControlID id) const { return m_executors.value(id); }
    // The state getter; empty unless the id has both an executor and a getter.
    ExternalControlStateGetter stateGetter(ExternalControlID id) const;
    // Group ids in list order without repeats.
    QList<int> groups() const;
    // Sub-group ids of the group's entries in list order without repeats.
    QList<int> subGroups(int group) const;
    // Ids of the entries of that group and sub-group, in list order.
    QList<ExternalControlID> actions(int group, int subGroup) const;
    // The group of the id's entry; -1 outside the catalogue.
    int groupOf(ExternalControlID id) const;
    // The name a mapping page shows for a bound action: pre-plan keys get the prefix "预案调用",
    // effect actions the name of their effect; empty outside the catalogue.
    QString bindingDisplayName(ExternalControlID id) const;
    // The whole list, in order.
    const QList<st_ControlActionStru> &entries() const { return m_entries; }

    // Effect-parameter routines on the current stage's main program (render effect types 19, 20,
    // 21). effectParam and effectSwitch answer -1 when nothing has such an effect.
    static int effectParam(int type, const QString &name);
    static void setEffectParam(int type, const QString &name, int value);
    static int effectSwitch(int type);
    static void setEffectSwitch(int type, bool on);

private:
    ZExternalControlDatas();
    void add(int group, int subGroup, ExternalControlID id, const QString &name, const ExternalControlExecutor &run,
             const ExternalControlStateGetter &state);
    void addFixedActions();
    void addEffectActions();
    void addPreplanActions();

    QHash<int, QString> m_groupNames;
    QHash<int, QString> m_subGroupNames;
    QHash<int, QString> m_actionNames;
    QList<st_ControlActionStru> m_entries;
    QHash<int, ExternalControlExecutor> m_executors;
    QHash<int, ExternalControlStateGetter> m_stateGetters;
};
