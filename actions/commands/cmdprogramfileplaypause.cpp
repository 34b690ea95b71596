#include "actions/commands/cmdprogramfileplaypause.h"

#include "actions/commands/cmdfilelookup.h"
#include "model/show/zprogramfileitembase.h"

namespace CmdImpl {
namespace ProgramFile {

PlayPause::PlayPause(const QStringList &fileGuids, const QList<bool> &play, qint64 clock)
    : m_files(fileGuids), m_play(play), m_clock(clock)
{
    writeFields(*this);
}

PlayPause::PlayPause(const QString &fileGuid, bool play, qint64 clock)
    : PlayPause(QStringList{fileGuid}, QList<bool>{play}, clock)
{
}

PlayPause::PlayPause(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void PlayPause::redo()
{
    QList<ZProgramFileItemBase *> items;
    QStringList guids;
    QList<bool> flags;
    // A received pack may carry lists of different lengths: the shorter one decides
    const int count = qMin(m_files.size(), m_play.size());
    for (int i = 0; i < count; ++i) {
        if (ZProgramFileItemBase *file = findFileItem(m_files.at(i))) {
            items << file;
            guids << m_files.at(i);
            flags << m_play.at(i);
        }
    }
    prepareForPreedit(items);
    for (int i = 0; i < items.size(); ++i) {
        // The preparation may have let other work run: the item must still be there
        ZProgramFileItemBase *file = findFileItem(guids.at(i));
        if (!file)
            continue;
        if (flags.at(i))
            file->play(m_clock);
        else
            file->pause(m_clock);
    }
}

} // namespace ProgramFile
} // namespace CmdImpl
