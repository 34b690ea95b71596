// The self-test's operations on the whole project and the stage (save, close, pre-edit to output,
// black-out, work mode, effects) and on the program files (replace, seek, end and play modes,
// time cut, geometry, opacity, volume, clipping, office pages, add or remove).
#include "surfaces/selftest/zautomatictestingdlg.h"

#include <QCheckBox>
#include <QSet>
#include <limits>

#include "actions/commands/cmdbasesetting.h"
#include "actions/commands/cmdchangerenderrect.h"
#include "model/media/st_mediainfostru.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficemedia.h"
#include "base/core/zpointrect.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogrammanager.h"
#include "model/show/zprogramofficefileitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectobj.h"
#include "surfaces/selftest/zselftestshared.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zfileflows.h"
#include "model/media/zmediatypes.h"

namespace {

using namespace selftestops;

bool isVideo(ZProgramFileItemBase *file)
{
    return file->mediaItem() && file->mediaItem()->mediaType() == MT_Video;
}

// A draw below n held to a bound the callee can take: at least 1, at most 2^31 - 1.
int drawBelowBounded(qint64 n)
{
    const qint64 bound = qBound<qint64>(1, n, std::numeric_limits<int>::max());
    return ZAutomaticTestingDlg::randomBelow(int(bound));
}

} // namespace

// Project and stage

void ZAutomaticTestingDlg::testCloseProject()
{
    appendLog(QStringLiteral("关闭工程..."));
    if (guard())
        user()->closeProject(false);
}

void ZAutomaticTestingDlg::testSaveProject()
{
    appendLog(QStringLiteral("保存工程..."));
    if (guard())
        user()->saveProject();
}

void ZAutomaticTestingDlg::testPreeditToReal()
{
    appendLog(QStringLiteral("预编到实时 ..."));
    if (guard())
        user()->preeditOutput();
}

void ZAutomaticTestingDlg::testBlackSwitch()
{
    const bool black = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_BlackOutput"));
    appendLog(black ? QStringLiteral("取消黑屏 ...") : QStringLiteral("黑屏 ..."));
    if (checkProjectOpen())
        user()->blackSwitch(!black);
}

void ZAutomaticTestingDlg::testWorkModeSwitch()
{
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    appendLog(QStringLiteral("模式切换 ...") + (real ? QStringLiteral("预编") : QStringLiteral("实时")));
    if (guard())
        user()->setWorkMode(real ? 0 : 1, 0);
}

void ZAutomaticTestingDlg::testEffects()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("特效添加与删除..."));
    if (!stageProgram())
        return;
    for (ZProgramFileItemBase *file : stageFiles()) {
        appendLog(QStringLiteral("特效添加与删除..."));
        ZRenderRectBase *rect = file->renderRect();
        if (!rect)
            continue;
        const QList<QSharedPointer<ZRenderEffectObj>> before = rect->effectObjList();
        for (const QSharedPointer<ZRenderEffectObj> &effect : before) {
            appendLog(QStringLiteral("特效启用取反..."));
            ZFileFlows::enableEffect(file, effect->type(), !effect->getEffectEnabled());
        }
        if (before.size() >= 5) {
            for (const QSharedPointer<ZRenderEffectObj> &effect : before)
                ZFileFlows::removeEffect(file, effect->type());
            continue;
        }
        // Each catalogue type is tried once at most: a catalogue of fewer than five addable types
        // ends the loop too
        QSet<int> tried;
        const auto present = [rect](int type) {
            const QList<QSharedPointer<ZRenderEffectObj>> live = rect->effectObjList();
            for (const QSharedPointer<ZRenderEffectObj> &effect : live) {
                if (effect && effect->type() == type)
                    return true;
            }
            return false;
        };
        while (rect->effectObjList().size() < 5) {
            const int n = g_EffectStringList.size();
            if (n == 0)
                break;
            QSet<int> types;
            for (const EffectCatalogueEntry &entry : g_EffectStringList)
                types.insert(std::get<0>(entry));
            if (tried.size() >= types.size())
                break;
            const EffectCatalogueEntry entry = g_EffectStringList.at(randomBelow(n));
            const int type = std::get<0>(entry);
            if (tried.contains(type))
                continue;
            tried.insert(type);
            if (present(type))
                continue;
            appendLog(QStringLiteral("添加特效: ") + std::get<2>(entry));
            QList<QPair<QString, QVariant>> values;
            for (const RenderEffectParam &param : std::get<4>(entry))
                values << qMakePair(param.name, param.value);
            ZFileFlows::addEffect(file, type, values);
            ZFileFlows::enableEffect(file, type, true);
        }
    }
}

// Program files of all programs

void ZAutomaticTestingDlg::testReplaceProgramFile()
{
    appendLog(QStringLiteral("节目文件替换..."));
    if (!guard())
        return;
    ZProgramManager *programs = ZProgramManager::instance();
    const int n = programs->totalFileCount();
    ZProgramFileItemBase *target = n > 0 ? programs->fileItemAt(randomBelow(n)) : nullptr;
    if (!target) {
        appendLog(QStringLiteral("替换目标未找到，先加一个"));
        addRandomProgramFile();
        return;
    }
    const QList<ZMediaItemBase *> candidates = candidateMedia(false);
    if (candidates.isEmpty()) {
        appendLog(QStringLiteral("替换源未找到"));
        return;
    }
    ZMediaItemBase *source = candidates.at(randomBelow(candidates.size()));
    appendLog(QStringLiteral("目标文件：") + target->fileInfo()->name);
    appendLog(QStringLiteral("替换源：") + source->name());
    user()->replaceFile({target->guid()}, source->guid());
}

void ZAutomaticTestingDlg::testSeekProgramFiles()
{
    appendLog(QStringLiteral("节目seek..."));
    if (!guard())
        return;
    ZProgramManager *programs = ZProgramManager::instance();
    for (int pass = 0; pass < 5; ++pass) {
        const int n = programs->totalFileCount();
        if (n == 0)
            continue;
        ZProgramFileItemBase *file = programs->fileItemAt(randomBelow(n));
        if (!file)
            continue;
        ZMediaItemBase *media = ZMediaManager::instance()->findItem(file->fileInfo()->resourceid);
        if (!media || media->duration() <= 0)
            continue;
        user()->seekProgramFile(file->guid(), drawBelowBounded(media->duration()));
    }
}

void ZAutomaticTestingDlg::testAddRemoveProgramFile()
{
    appendLog(QStringLiteral("节目文件增删..."));
    if (!guard())
        return;
    const int n = ZProgramManager::instance()->totalFileCount();
    if (n > 9) {
        removeProgramFileAt(unsigned(randomBelow(n)));
    } else if (n == 0) {
        addRandomProgramFile();
    } else {
        bool &toggle = programFileToggle();
        if (toggle)
            addRandomProgramFile();
        else
            removeProgramFileAt(unsigned(randomBelow(n)));
        toggle = !toggle;
    }
}

// Files of the current stage's main program

void ZAutomaticTestingDlg::testFileEndMode()
{
    appendLog(QStringLiteral("节目文件结束模式 ..."));
    if (!guard())
        return;
    for (ZProgramFileItemBase *file : stageFiles()) {
        if (!isVideo(file))
            continue;
        const int e = randomBelow(5);
        if (e == file->endMode())
            continue;
        st_ProgramFileInfoStru record = *file->fileInfo();
        record.endMode = e;
        if (e == 4) {
            record.playMode = 0;
        } else if (record.playMode == 0) {
            if (record.type == MT_Video || record.type == MT_Audio || record.type == MT_Playlist) {
                record.playMode = 2;
                record.playCount = randomBelow(100) + 1;
            } else {
                record.playMode = 1;
                record.playtime = randomBelow(60000) + 1;
            }
        } else if (e == 3) {
            const QList<ZMediaItemBase *> preplans =
                preplanGroup() ? preplanGroup()->collectMediaItems(
                                     [](ZMediaItemBase *m) { return m->isItemVisible() && qobject_cast<ZPrePlanMediaItem *>(m); }, true)
                               : QList<ZMediaItemBase *>();
            if (!preplans.isEmpty())
                record.nextPlayResourceId = preplans.at(randomBelow(preplans.size()))->guid();
        }
        user()->fileBaseSetting(file->guid(), 4, record, {});
    }
}

void ZAutomaticTestingDlg::testFilePlayMode()
{
    appendLog(QStringLiteral("节目文件播放模式 ..."));
    if (!guard())
        return;
    for (ZProgramFileItemBase *file : stageFiles()) {
        if (!isVideo(file))
            continue;
        const int m = randomBelow(3);
        st_ProgramFileInfoStru record = *file->fileInfo();
        record.playMode = m;
        if (m == 1)
            record.playtime = file->mediaItem()->duration();
        user()->fileBaseSetting(file->guid(), 2, record, {});
    }
}

void ZAutomaticTestingDlg::testTimeCut()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("时间裁剪 ..."));
    for (ZProgramFileItemBase *file : stageFiles()) {
        if (!isVideo(file))
            continue;
        const qint64 h = file->mediaItem()->duration() / 2;
        // Under 2 ms there is no range to cut (a start of -1 would run at once)
        if (h <= 0)
            continue;
        st_ProgramFileInfoStru record = *file->fileInfo();
        record.enableTimeCut = true;
        record.starttime = drawBelowBounded(h);
        const int s = randomBelow(60);
        const int m = randomBelow(60);
        const int k = randomBelow(10);
        record.playtime = (qint64(k) * 3600 + m * 60 + s + 1) * 1000;
        record.endtime = h + drawBelowBounded(h) + 1;
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::BaseSetting(file->guid(), 1, record, {})));
    }
}

void ZAutomaticTestingDlg::testFileGeometry()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("修改文件属性位置、大小和角度 ..."));
    for (ZProgramFileItemBase *file : stageFiles()) {
        // A copy: the live record changes only through the command, so undo keeps the old place
        st_ProgramFileInfoStru record = *file->fileInfo();
        const int type = file->mediaItem() ? file->mediaItem()->mediaType() : record.type;
        if ((type & ~MT_Audio) != 0) {
            const int w = qMax(1, randomBelow(7680));
            const int h = qMax(1, randomBelow(4320));
            record.position = pointRectMakeRotated(record.position.pt[0], record.angle, float(w), float(h));
        }
        st_RectChangeStru change;
        change.fileGuid = file->guid();
        change.rect = record.position;
        change.angle = float(randomBelow(360));
        user()->changeRenderRect({change});
    }
}

void ZAutomaticTestingDlg::testFileOpacity()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("文件透明度 ..."));
    for (ZProgramFileItemBase *file : stageFiles()) {
        st_ProgramFileInfoStru record = *file->fileInfo();
        record.fAlpha = float(randomBelow(100)) / 100.0f;
        user()->fileBaseSetting(file->guid(), 16, record, {});
    }
}

void ZAutomaticTestingDlg::testFileVolume()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("文件音量 ..."));
    for (ZProgramFileItemBase *file : stageFiles())
        user()->setFileVolume(file->guid(), randomBelow(101));
}

void ZAutomaticTestingDlg::testFileClip()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("文件裁剪 ..."));
    for (ZProgramFileItemBase *file : stageFiles()) {
        st_ProgramFileInfoStru record = *file->fileInfo();
        const int p = randomBelow(2);
        record.clipMode = p;
        // Pixels below the side (a side of 0 counts as 1), or a fraction 0.00 ... 1.00
        const auto randomAmount = [p](int n) {
            return p == 1 ? float(randomBelow(qMax(1, n))) : float(randomBelow(101)) / 100.0f;
        };
        record.clipUp = randomAmount(record.height);
        record.clipDown = randomAmount(record.height);
        record.clipLeft = randomAmount(record.width);
        record.clipRight = randomAmount(record.width);
        record.clipStretch = randomBelow(2) != 0;
        user()->fileBaseSetting(file->guid(), 0x4000, record, {});
    }
}

void ZAutomaticTestingDlg::testOfficePage()
{
    if (!guard())
        return;
    appendLog(QStringLiteral("office跳到指定页 ..."));
    for (ZProgramFileItemBase *file : stageFiles()) {
        if (!qobject_cast<ZProgramOfficeFileItem *>(file))
            continue;
        auto *office = qobject_cast<ZOfficeMedia *>(ZMediaManager::instance()->findItem(file->fileInfo()->resourceid));
        if (!office || office->pageCount() <= 0)
            continue;
        const int page = randomBelow(office->pageCount()) + 1;
        appendLog(QStringLiteral("office跳到 ...") + office->path() + QStringLiteral("-->") + QString::number(page));
        user()->officeFileSetting(file->guid(), 1, page);
    }
}
