#include "surfaces/mediapanels/zpanelcommands.h"

#include "actions/media/cmdmediaaddfile.h"
#include "actions/media/cmdmediaaddgroup.h"
#include "actions/media/cmdmediasetalwaysopen.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zcommandrebuild.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zsafeobject.h"

namespace {

// Writes positional arguments the way the command classes write theirs.
class ArgumentWriter : public ZCMD::ZCommandAction
{
public:
    explicit ArgumentWriter(int typeId) : m_type(typeId) {}
    int type() const override { return m_type; }
    void redo() override {}

    void write(int position, const QVariant &value)
    {
        if (value.userType() == QMetaType::QStringList) {
            writeStringListArg(position, value.toStringList());
        } else if (value.userType() == QMetaType::QVariantMap) {
            ZDataPack record = writeRecordArg(position);
            const QVariantMap fields = value.toMap();
            for (auto it = fields.cbegin(); it != fields.cend(); ++it)
                record.setValue(it.key(), it.value());
        } else {
            writeArg(position, value);
        }
    }

private:
    int m_type;
};

// An object argument: its GUID, or the null GUID.
QString objectGuid(const ZSafeObject *object)
{
    return object ? object->guid() : ZCMD::ZCommandAction::nullGuid();
}

} // namespace

QVariant ZPanelCommands::runById(int typeId, const QVariantList &arguments)
{
    ArgumentWriter writer(typeId);
    for (int i = 0; i < arguments.size(); ++i)
        writer.write(i, arguments.at(i));
    ZCMD::ZCommandPtr command = ZCMD::createCommand(typeId, writer.pack());
    if (!command)
        return QVariant();
    return ZCMD::executeCommand(command);
}

QVariant ZPanelCommands::runRebuilt(const ZCMD::ZCommandPtr &built)
{
    return ZCMD::executeRebuilt(built);
}

void ZPanelCommands::postRebuilt(const ZCMD::ZCommandPtr &built)
{
    ZCMD::postRebuilt(built);
}

bool ZPanelCommands::postById(int typeId, const QVariantList &arguments)
{
    ArgumentWriter writer(typeId);
    for (int i = 0; i < arguments.size(); ++i)
        writer.write(i, arguments.at(i));
    ZCMD::ZCommandPtr command = ZCMD::createCommand(typeId, writer.pack());
    if (!command)
        return false;
    ZCMD::postCommand(command);
    return true;
}

QVariant ZPanelCommands::addFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids,
                                 int index)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(groupGuid, paths, guids, index)));
}

ZMediaGroup *ZPanelCommands::addGroup(const QString &guid, const QString &name, int groupType,
                                      const QString &parentGuid, int index, bool expanded, bool visible)
{
    const QVariant result = ZCMD::executeCommand(ZCMD::ZCommandPtr(
        new CmdImpl::Media::AddGroup(guid, name, groupType, parentGuid, index, expanded, visible)));
    return qobject_cast<ZMediaGroup *>(result.value<QObject *>());
}

QVariant ZPanelCommands::officePrevNext(ZMediaItemBase *item, int previous)
{
    return runById(OfficePrevNextId, {objectGuid(item), previous});
}

QVariant ZPanelCommands::setAlwaysOpen(const QString &itemGuid, bool on)
{
    return ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::SetAlwaysOpen(itemGuid, on)));
}

QVariant ZPanelCommands::optimizeOneImage(const QString &itemGuid, bool optimise, int width, int height, bool ask)
{
    return runById(OptimizeOneImageId, {itemGuid, optimise, width, height, ask});
}

QVariant ZPanelCommands::kvShortCutBind(ZSafeObject *preplan, int key)
{
    return runById(KVShortCutBindId, {objectGuid(preplan), key});
}
