#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <functional>

// Action ids of the external-control catalogue: the fixed show actions, then the pre-plan keys
// 1 to 32 (key n is 100024 + n). ECID_None means no action.
enum ExternalControlID : qint32
{
    ECID_None = 100000,
    ECID_GlobalPlay = 100001,
    ECID_GlobalStop,
    ECID_GlobalVolume,
    ECID_GlobalMute,
    ECID_FileTraverse,
    ECID_CurrentFilePlay,
    ECID_PVWtoPGM,
    ECID_CanvasSwitch,
    ECID_CallRed,
    ECID_CallGreen,
    ECID_CallYellow,
    ECID_Update,
    ECID_GlobalLock,
    ECID_Black,
    ECID_StrobeFrequency,
    ECID_StrobeSwitch,
    ECID_AutoScaleFrequency,
    ECID_AutoScaleSwitch,
    ECID_AutoMoveSwitch,
    ECID_AutoMoveFrequency,
    ECID_PreGroup,
    ECID_NextGroup,
    ECID_PrePlan,
    ECID_NextPlan,
    ECID_Plan1 = 100025,
    ECID_Plan32 = 100056,
};

// Whether the id is one of the catalogue's 56 actions.
inline bool isCatalogueAction(int id)
{
    return id >= ECID_GlobalPlay && id <= ECID_Plan32;
}

// One entry of the catalogue list; sub-group -1 for groups without sub-groups.
struct st_ControlActionStru
{
    qint32 group = -1;
    qint32 subGroup = -1;
    qint32 id = ECID_None;
};

// Runs an action with a value; main thread.
using ExternalControlExecutor = std::function<void(ExternalControlID, int)>;
// The action's current state, -1 when it has none to show; main thread.
using ExternalControlStateGetter = std::function<int(ExternalControlID)>;

// The kind of an external-control device.
enum ECD_Type : qint32
{
    ECD_None = -1,
    ECD_MidiIn = 1,
    ECD_MidiOut = 2,
    ECD_Dmx = 3,
    ECD_Osc = 4,
    ECD_AudioIn = 5,
};
Q_DECLARE_METATYPE(ECD_Type)

// The id of a device within its kind (a port name, an index, or invalid).
using ECD_ID = QVariant;
