#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <atomic>

#include "drivers/devices/zdevprotocol.h"

class ZMediaGroup;
class ZPrePlanMediaItem;
class ZProgramItem;
class ZStageItem;
class ZProgramFileItemBase;
struct RenderEffectParam;

// The byte protocol of the video consoles (Vega, Lyra, Orca, Pavo) and the Omni device:
// frames 14 G C L(lo) L(hi) args sum CR LF in both directions. Received bytes are reassembled on
// the device's thread; every accepted frame is handled on the main thread, and its replies go
// back to the peer it came from.
class ZV_EXPORT ZVideoProtocol : public ZDevProtocol
{
    Q_OBJECT

public:
    static constexpr int kBufferSize = 1024;
    static constexpr int kMinFrame = 6;
    static constexpr int kMaxName = 255;
    // The longest wait for the open of a recent project; every refusal and every open ends it
    // before.
    static constexpr int kOpenWaitMs = 30000;

    explicit ZVideoProtocol(ZControlDev *device);
    ~ZVideoProtocol() override;

    // Reassembly: frames with a good sum go to dispatchFrame on the main thread; a bad sum logs
    // "数据校验不对"; short, zero-length, overlong or truncated frames are dropped.
    void parseData(const QByteArray &bytes, const QByteArray &peer) override;
    // Acts on one frame (main thread); replies go to the peer.
    quint8 dispatchFrame(const QByteArray &frame, const QByteArray &peer);
    // Finishes the frame in the reply buffer (start byte, sum, CR LF) and writes it.
    bool sendReply();
    static quint8 byteSum(const char *bytes, int start, int count);

    // Stage kind 0 current, 1 output, 2 pre-edit. False (and nothing done) when there is no such
    // stage.
    bool playStage(int kind);
    bool pauseStage(int kind);
    bool stopStage(int kind);
    // The pre-plan at the index among every pre-plan of the library (main KVs left out but for
    // Vega) opened on the real-mode stage; false when there is none or no project is open.
    bool callPrePlanByNumber(int index, int transition);
    bool sendOmniSwitch(bool on);
    bool sendOmniResolution(int index);

    // Replies of the status and list requests.
    bool sendStatus();
    bool sendLyraStatus();
    bool sendRecentProjects();
    bool sendPrePlanGroups(const QByteArray &frame);
    bool sendGroupPrePlans(const QByteArray &frame);
    bool sendEffectList(const QByteArray &frame);
    // Index byte, 0x80, length, then the name bytes; false (nothing written) when it does not fit
    // before the end.
    bool appendNameEntry(quint8 *buffer, int index, int &pos, const QString &name, int end = kBufferSize - 3);
    // The name in GB18030, at most kMaxName bytes.
    static QByteArray toLocalBytes(const QString &name);

    // Effect frames.
    bool switchFileEffect(const QByteArray &frame);
    void setEffectMask(const QByteArray &frame);
    void setEffectValues(const QByteArray &frame);
    void stepEffectParam(const QByteArray &frame);
    static QVariant toConsoleValue(int type, const QString &name, float value, int &maximum, float &step);
    static bool stepParam(int type, const QString &name, QList<RenderEffectParam> &params, int direction);
    static void applyConsoleValue(int type, QList<RenderEffectParam> &params, int value);
    static void setParamValue(const QString &name, QList<RenderEffectParam> &params, const QVariant &value);

    int firstVersion() const { return m_version1; }
    int secondVersion() const { return m_version2; }
    QList<int> effectList() const { return m_effects; }
    QMap<int, QString> paramMap() const { return m_paramMap; }
    // The bytes of the last reply built.
    QByteArray lastReply() const { return m_lastReply; }
    // Main-thread state shared by every console: the repeat filters and the open-project wait.
    static void resetSharedState();

protected:
    // Ends the open-project wait: opened (1151, 1158), refused (1154, 1163); a project closed
    // (1159) keeps it waiting.
    void customEvent(QEvent *event) override;

private:
    quint8 arg(const QByteArray &frame, int index) const;
    int deviceTypeNow() const;
    void clearReply();
    // Finishes a list reply of the given entries whose names end at pos (code 3, the request's
    // selector bytes, the length) and sends it.
    bool sendListReply(const QByteArray &frame, quint8 entries, int pos);
    void echo(const QByteArray &frame);
    bool ack(int code, int length, const QList<quint8> &bytes);
    void dispatchGroup0(const QByteArray &frame);
    void dispatchGroup2(const QByteArray &frame);
    void identify(const QByteArray &frame);
    quint8 openRecentProject(int index);
    void generalParameter(const QByteArray &frame);
    void generalSwitch(const QByteArray &frame);
    void groupPrePlan(const QByteArray &frame);
    bool callMainKv(int index);
    void switchGroup(int number);
    void takeVersions(const QByteArray &frame);
    void omniReport(const QByteArray &frame);
    bool shutdown();
    void pressKey(int key);
    void writeStatusPairs(int &pos, ZProgramItem *program);

    // Shared lookups.
    static bool isProjectOpen();
    static ZStageItem *stageOfKind(int kind);
    static ZStageItem *realModeStage();
    static ZMediaGroup *prePlanLibrary();
    static ZMediaGroup *kvGroup();
    QList<ZMediaGroup *> prePlanGroups(bool keepKv) const;
    static QList<ZPrePlanMediaItem *> directPrePlans(ZMediaGroup *group);
    static QList<ZProgramFileItemBase *> targetFiles();

    quint8 m_reply[kBufferSize];
    quint8 m_receive[kBufferSize];
    int m_receiveIndex = 0;
    bool m_inFrame = false;
    QByteArray m_peer;
    QByteArray m_lastReply;
    QList<int> m_effects;
    QMap<int, QString> m_paramMap;
    int m_version1 = 0;
    int m_version2 = 0;
    bool m_omniRegistered = false;
};
