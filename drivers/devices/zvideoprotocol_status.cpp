// The status and list replies of the console protocol.
#include "drivers/devices/zvideoprotocol.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>

#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zcontroldev.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "model/rects/zrenderrectbase.h"
#include "model/effects/zrendereffectobj.h"
#include "drivers/hosts/zsdnetwork.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"

namespace zvideoprotocol {
extern bool g_openWaiting;
}

namespace {

constexpr int kReplyEnd = ZVideoProtocol::kBufferSize - 3; // room for sum and CR LF
constexpr int kListLimit = 512;

// Bit i set for i < count, over the bytes from pos.
void occupancy(quint8 *buffer, int pos, int count, int bits)
{
    for (int i = 0; i < qMin(count, bits); ++i)
        buffer[pos + i / 8] |= quint8(1u << (i % 8));
}


ZPrePlanMediaItem *currentPrePlan()
{
    ZMediaManager *media = ZMediaManager::instance();
    if (!media)
        return nullptr;
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")) ? media->currentRealPrePlan()
                                                                            : media->currentPreeditPrePlan();
}

ZPrePlanMediaItem *currentMainKv()
{
    ZMediaManager *media = ZMediaManager::instance();
    if (!media)
        return nullptr;
    return ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")) ? media->outputMainKv()
                                                                            : media->preeditMainKv();
}

quint8 clampByte(int value)
{
    return quint8(qBound(0, value, 255));
}

} // namespace

QList<ZProgramFileItemBase *> ZVideoProtocol::targetFiles()
{
    QList<ZProgramFileItemBase *> files;
    ZStageItem *stage = stageOfKind(0);
    ZProgramItem *program = stage ? stage->mainProgram() : nullptr;
    if (!program)
        return files;
    for (const auto &layer : program->getLayers()) {
        if (!layer)
            continue;
        for (const auto &file : layer->files()) {
            if (file)
                files << file.data();
        }
    }
    return files;
}

void ZVideoProtocol::writeStatusPairs(int &pos, ZProgramItem *)
{
    const QList<ZProgramFileItemBase *> files = targetFiles();
    for (int type : qAsConst(m_effects)) {
        int first = 0, second = 0;
        const QString names = m_paramMap.value(type);
        if (!names.isEmpty()) {
            for (ZProgramFileItemBase *file : files) {
                ZRenderRectBase *rect = file->renderRect();
                ZRenderEffectObj *effect = rect ? rect->renderEffectObj(type) : nullptr;
                if (!effect || !effect->getEffectEnabled())
                    continue;
                const QStringList parts = names.split(QLatin1Char(','));
                const RenderEffectParams params = effect->getParams();
                int values[2] = {0, 0};
                for (int k = 0; k < 2; ++k) {
                    for (const RenderEffectParam &param : params) {
                        if (param.name != parts.at(k))
                            continue;
                        int maximum = 100;
                        float step = 1;
                        const float c =
                            toConsoleValue(type, param.name, param.value.toFloat(), maximum, step).toFloat();
                        values[k] = int(qBound(0.f, c * 100.f, 65535.f));
                    }
                }
                first = values[0];
                second = values[1];
                break;
            }
        }
        m_reply[pos++] = quint8(first / 256);
        m_reply[pos++] = quint8(first % 256);
        m_reply[pos++] = quint8(second / 256);
        m_reply[pos++] = quint8(second % 256);
    }
    pos += 8; // two pairs of zeros
}

bool ZVideoProtocol::sendListReply(const QByteArray &frame, quint8 entries, int pos)
{
    m_reply[1] = 0x03;
    m_reply[5] = arg(frame, 5);
    m_reply[6] = arg(frame, 6);
    m_reply[7] = entries;
    m_reply[3] = quint8((pos + 3) & 0xFF);
    m_reply[4] = quint8((pos + 3) >> 8);
    return sendReply();
}

bool ZVideoProtocol::sendStatus()
{
    if (m_version1 == 0 || m_version2 == 0) {
        clearReply();
        const quint8 request[] = {0x14, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00};
        std::memcpy(m_reply, request, sizeof request);
        sendReply();
    }
    ZStageItem *output = stageOfKind(1);
    ZStageItem *preedit = stageOfKind(2);
    if (!output || !preedit)
        return false;
    clearReply();
    m_reply[1] = 0x02;
    m_reply[2] = 0xFF;
    ZConfiger *config = ZConfiger::instance();
    ZStageItem *current = stageOfKind(0);
    ZProgramItem *program = current ? current->mainProgram() : nullptr;
    if (config->getConfigBool(QStringLiteral("RT_BlackOutput")))
        m_reply[5] |= 0x01;
    if (!program || !program->isProgramPlaying())
        m_reply[5] |= 0x02;
    const bool vega = deviceTypeNow() == 4;
    ZMediaGroup *kv = kvGroup();
    const QList<ZPrePlanMediaItem *> kvs = directPrePlans(kv);
    ZPrePlanMediaItem *mainKv = currentMainKv();
    m_reply[6] = quint8(mainKv ? kvs.indexOf(mainKv) + 1 : 0);
    occupancy(m_reply, 7, kvs.size(), 6);
    const QList<ZMediaGroup *> groups = prePlanGroups(vega);
    ZPrePlanMediaItem *object = vega && mainKv ? mainKv : currentPrePlan();
    if (object) {
        auto *parent = asGroup(object->parentNode());
        const int groupIndex = groups.indexOf(parent);
        m_reply[8] = quint8(groupIndex + 1);
        m_reply[9] = quint8(parent ? directPrePlans(parent).indexOf(object) + 1 : 0);
    }
    for (int g = 0; g < 9 && g < groups.size(); ++g)
        occupancy(m_reply, 10 + 4 * g, directPrePlans(groups.at(g)).size(), 32);
    int length = 49;
    if (m_version1 >= 266) {
        const QList<ZProgramFileItemBase *> files = targetFiles();
        for (int k = 0; k < m_effects.size(); ++k) {
            for (ZProgramFileItemBase *file : files) {
                ZRenderRectBase *rect = file->renderRect();
                ZRenderEffectObj *effect = rect ? rect->renderEffectObj(m_effects.at(k)) : nullptr;
                if (effect && effect->getEffectEnabled()) {
                    m_reply[46] |= quint8(1u << k);
                    break;
                }
            }
        }
        int pos = 47;
        writeStatusPairs(pos, program);
        length = 82;
    }
    m_reply[3] = quint8(length);
    m_reply[4] = 0;
    return sendReply();
}

bool ZVideoProtocol::sendLyraStatus()
{
    ZStageItem *output = stageOfKind(1);
    ZStageItem *preedit = stageOfKind(2);
    if (!output || !preedit)
        return false;
    clearReply();
    ZConfiger *config = ZConfiger::instance();
    m_reply[1] = 0x02;
    m_reply[2] = 0xFF;
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network || network->role() == 2)
        m_reply[7] |= 0x40;
    if (zvideoprotocol::g_openWaiting)
        m_reply[7] |= 0x80;
    if (!config->getConfigBool(QStringLiteral("RealMode")))
        m_reply[8] |= 0x02;
    if (config->getConfigBool(QStringLiteral("RT_Locked")))
        m_reply[8] |= 0x04;
    if (ZProgramItem *program = output->mainProgram()) {
        const int state = program->curState();
        if (state >= 0 && state <= 2)
            m_reply[11] |= quint8(1u << state);
        if (config->getConfigBool(QStringLiteral("Mute")))
            m_reply[11] |= 0x08;
        if (config->getConfigBool(QStringLiteral("RT_BlackOutput")))
            m_reply[11] |= 0x10;
    }
    if (ZProgramItem *program = preedit->mainProgram()) {
        const int state = program->curState();
        if (state >= 0 && state <= 2)
            m_reply[12] |= quint8(1u << state);
    }
    const bool open = isProjectOpen();
    ZMediaGroup *library = prePlanLibrary();
    if (open) {
        // Main KVs: the KV group's pre-plans
        const QList<ZPrePlanMediaItem *> kvs = directPrePlans(kvGroup());
        ZPrePlanMediaItem *mainKv = currentMainKv();
        m_reply[13] = quint8(mainKv ? kvs.indexOf(mainKv) + 1 : 0);
        occupancy(m_reply, 14, kvs.size(), 8);
    }
    m_reply[19] = clampByte(config->getConfigInt(QStringLiteral("Volume")));
    const int t = qBound(0, int(config->getConfigDouble(QStringLiteral("SwitchEffLen")) / 100), 255 * 255 - 1);
    m_reply[20] = quint8(t / 255);
    m_reply[21] = quint8(t % 255);
    const int s = qBound(0, ZFileIniManager::getValue(QStringLiteral("seekStep"), 200).toInt(), 255 * 255 - 1);
    m_reply[24] = quint8(s / 255);
    m_reply[25] = quint8(s % 255);
    int pos = 28;
    if (open && library) {
        QList<ZMediaGroup *> groups;
        for (ZMediaGroup *group : library->findChildren<ZMediaGroup>({}, false)) {
            if (group->name() != tr("主KV"))
                groups << group;
        }
        ZPrePlanMediaItem *current = currentPrePlan();
        if (current && !currentMainKv()) {
            auto *parent = asGroup(current->parentNode());
            int found = -1;
            for (int i = 0; i < groups.size() && parent; ++i) {
                if (groups.at(i)->name() == parent->name()) {
                    found = i;
                    break;
                }
            }
            m_reply[pos] = quint8(found + 1);
            m_reply[pos + 1] = quint8(found >= 0 ? directPrePlans(groups.at(found)).indexOf(current) + 1 : 0);
        }
        ZMediaManager *media = ZMediaManager::instance();
        ZMediaGroup *currentGroup = media ? media->currentGroup() : nullptr;
        m_reply[pos + 2] = quint8(currentGroup ? qMax(0, currentGroup->indexInParent()) : 0);
        const int count = qMin(groups.size(), kReplyEnd - (pos + 4) - 64);
        m_reply[pos + 3] = quint8(qMin(count, 255));
        pos += 4;
        for (int i = 0; i < qMin(count, 255); ++i)
            m_reply[pos++] = clampByte(directPrePlans(groups.at(i)).size());
    }
    // Effect section
    const int entries = g_EffectStringList.size();
    const int bytes = qMax(1, (entries + 7) / 8);
    if (pos + 1 + bytes <= kReplyEnd) {
        m_reply[pos] = clampByte(entries);
        const QList<ZProgramFileItemBase *> files = targetFiles();
        for (int i = 0; i < entries && i < 255; ++i) {
            const int type = std::get<0>(g_EffectStringList.at(i));
            for (ZProgramFileItemBase *file : files) {
                ZRenderRectBase *rect = file->renderRect();
                if (rect && rect->renderEffectObj(type)) {
                    m_reply[pos + 1 + i / 8] |= quint8(1u << (i % 8));
                    break;
                }
            }
        }
        pos += 1 + bytes;
    }
    const int length = pos + 3;
    m_reply[3] = quint8(length & 0xFF);
    m_reply[4] = quint8(length >> 8);
    return sendReply();
}

bool ZVideoProtocol::sendRecentProjects()
{
    clearReply();
    m_reply[2] = 0x10;
    QVector<st_RecentProjectStru> recent;
    if (ZProjectRecorder *recorder = ZProjectRecorder::instance())
        recorder->projects(recent);
    int pos = 14;
    for (int i = 0; i < recent.size() && i < 9; ++i) {
        QString name = recent.at(i).name;
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name = name.left(dot);
        const QByteArray bytes = toLocalBytes(name);
        if (pos + bytes.size() > kReplyEnd)
            break;
        m_reply[5 + i] = quint8(bytes.size());
        std::memcpy(m_reply + pos, bytes.constData(), size_t(bytes.size()));
        pos += bytes.size();
    }
    const int length = pos + 3;
    m_reply[3] = quint8(length & 0xFF);
    m_reply[4] = quint8(length >> 8);
    return sendReply();
}

bool ZVideoProtocol::sendPrePlanGroups(const QByteArray &frame)
{
    if (!isProjectOpen())
        return false;
    const int from = arg(frame, 7), to = arg(frame, 8);
    const QList<ZMediaGroup *> groups = prePlanGroups(false);
    if (to < from || groups.isEmpty())
        return false;
    clearReply();
    int pos = 8, count = 0;
    for (int i = from; i < groups.size() && i <= to; ++i) {
        if (!appendNameEntry(m_reply, i, pos, groups.at(i)->name()))
            break;
        ++count;
        if (pos > kListLimit)
            break;
    }
    if (count == 0)
        return false;
    return sendListReply(frame, quint8(count), pos);
}

bool ZVideoProtocol::sendGroupPrePlans(const QByteArray &frame)
{
    if (!isProjectOpen())
        return false;
    const int from = arg(frame, 7), to = arg(frame, 8);
    if (to < from)
        return false;
    const QList<ZMediaGroup *> groups = prePlanGroups(false);
    const int g = arg(frame, 6);
    const QList<ZPrePlanMediaItem *> preplans =
        g < groups.size() ? directPrePlans(groups.at(g)) : QList<ZPrePlanMediaItem *>();
    clearReply();
    int pos = 8, count = 0;
    for (int i = from; i < preplans.size(); ++i) {
        if (!appendNameEntry(m_reply, i, pos, preplans.at(i)->name()))
            break;
        ++count;
        if (pos > kListLimit)
            break;
    }
    return sendListReply(frame, quint8(count), pos);
}

bool ZVideoProtocol::sendEffectList(const QByteArray &frame)
{
    clearReply();
    int pos = 8;
    const int entries = g_EffectStringList.size();
    for (int i = 0; i < entries; ++i) {
        if (!appendNameEntry(m_reply, i, pos, std::get<2>(g_EffectStringList.at(i))))
            break;
    }
    return sendListReply(frame, clampByte(entries), pos);
}
