#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "model/show/st_programlayerinfostru.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobal.h"
#include "model/effects/zrendereffectobj.h"

class ZControlItem;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;

// Where the show's items announce the operations they cannot run themselves: the operator flows
// that build commands live above the show and connect to these signals once, when the library
// loads. Every signal is emitted on the main thread and handled at once (direct connections);
// with no flow connected an announcement does nothing. No instances but the one.
class ZV_EXPORT ZShowFlowEvents : public QObject
{
    Q_OBJECT

public:
    // The one object the announcements go out from; never null.
    static ZShowFlowEvents *instance();

signals:
    // A file item asks for an effect pack to be added (its type is registered).
    void effectAddRequested(ZProgramFileItemBase *file, const ZDataPack &effect);
    // A file item asks for the effect of the type to go.
    void effectRemoveRequested(ZProgramFileItemBase *file, int type);
    // A file item asks for the effect of the type to be switched on or off.
    void effectEnableRequested(ZProgramFileItemBase *file, int type, bool enable);
    // A file item asks for the effect's line editing to be switched.
    void effectLineEditRequested(ZProgramFileItemBase *file, int type, bool lineEdit);
    // A file item asks for the effect's parameters to be changed.
    void effectParamsRequested(ZProgramFileItemBase *file, int type, const RenderEffectParams &params);
    // A file item asks for an effect to take over a pack (mask text for the mask effect).
    void effectPackRequested(ZProgramFileItemBase *file, const QVariant &maskText, const ZDataPack &effect);
    // A layer asks for its settings record to be changed.
    void layerChangeRequested(ZProgramLayerItem *layer, const st_ProgramLayerInfoStru &info);
    // A layer asks for one of its control items to be removed.
    void controlRemoveRequested(ZControlItem *control);
    // A control item announces its changed instruction.
    void controlChangeRequested(ZControlItem *control);
    // A document placement asks for its document to turn to a page counted from 0.
    void officePageRequested(ZMediaItemBase *media, int page);
    // A file item's end action "open a pre-plan": the entry after the library's current pre-plan
    // (followLibrary) or the pre-plan of the GUID, on the output side or the pre-edit side.
    void endActionPreplanRequested(bool followLibrary, const QString &preplanGuid, bool outputSide);
    // Every candidate file item of the program gets an engine object of its own.
    void programCoresReplaceRequested(ZProgramItem *program);
    // The file items of the program that share an engine object with the given ones get their own.
    void fileCoresReplaceRequested(const QList<ZProgramFileItemBase *> &files, ZProgramItem *program);

private:
    ZShowFlowEvents() = default;
};
