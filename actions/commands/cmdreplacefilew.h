#pragma once

#include <QMap>
#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace UserCommand {

// The operator's replacement of program file items by one media item: the batch replacement run
// in step with the other hosts, so every host makes the same new items, starts them at the same
// clock and switches at the same time.
class ZV_EXPORT ReplaceFileW : public ZCMD::ZCommandAction
{
    ZV_COMMAND(ReplaceFileW, 1106)

public:
    ReplaceFileW(const QStringList &fileGuids, const QString &mediaGuid, const QMap<QString, QString> &newGuidByOld,
                 bool withClones, bool independent);
    explicit ReplaceFileW(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &ReplaceFileW::m_files), ZCMD::arg(1, &ReplaceFileW::m_media),
                               ZCMD::arg(2, &ReplaceFileW::m_instanceGuid), ZCMD::arg(3, &ReplaceFileW::m_withClones),
                               ZCMD::arg(4, &ReplaceFileW::m_independent), ZCMD::map(5, &ReplaceFileW::m_newGuids));
    }

    QStringList fileGuids() const { return m_files; }
    QMap<QString, QString> newGuidByOld() const { return m_newGuids; }
    // Adds the clones of the listed items on their program (withClones) and a new GUID for every
    // listed item without one.
    static void collectReplaceTargets(QStringList &fileGuids, QMap<QString, QString> &newGuidByOld, bool withClones);

    // The switch detector allows a switch now.
    bool canExecute() override;
    // Nothing when the list is empty, the media is gone or no switch is allowed within 5000 ms.
    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QStringList m_files;
    QString m_media;
    QString m_instanceGuid;
    bool m_withClones = false;
    bool m_independent = false;
    QMap<QString, QString> m_newGuids;
};

} // namespace UserCommand
} // namespace CmdImpl
