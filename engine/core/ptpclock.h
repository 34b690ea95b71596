#pragma once

#include "ibaseclock.h"
#include "locker2.h"
#include "ptpgroupkey.h"
#include "ptpmessage.h"
#include "ptpoffsetfilter.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class ITimeSource;

// The network clock: milliseconds since 1970 UTC on this host's monotonic time base, corrected by
// the offset (local minus master) measured against a master host over UDP. Master (mode 0)
// answers time requests on its port; slave (mode 1) exchanges messages with the master, filters
// the measured offsets and applies their median; any other mode runs stand-alone. One worker
// thread at most; the correction offset survives every change of mode. The master listens on its
// configured address only. With a group key every datagram carries its tag and untagged or
// wrongly tagged ones are ignored; requests are padded so that no answer is larger than its
// request.
class PTPClock : public IBaseClock
{
public:
    PTPClock();
    ~PTPClock() override;
    PTPClock(const PTPClock &) = delete;
    PTPClock &operator=(const PTPClock &) = delete;

    // Master time in ms. Any thread.
    int64_t GetTime() override;
    bool IsExternal() override { return false; }

    // Master: true. Slave: at least one accepted sample since its last restart. Stand-alone: false.
    bool IsSynced();
    // A new address stores address and port and restarts the worker; the same address does nothing.
    void SetServer(const char *address, int32_t port);
    // 0 master, 1 slave, other values stand-alone. Unchanged mode, address and port do nothing.
    void SetRunMode(int32_t mode, const char *address, int32_t port);
    // The group key shared by the hosts of one group (empty: no tag); a new key restarts the worker.
    void setGroupKey(const std::string &key);
    // The step of the clock (ms) after a slave moved to another master; taken once.
    int64_t TakeClockJump();
    // Appends the "ClockMode" lines of the status dump.
    void PrintStatus(std::u16string &text);

    int32_t mode();
    // Result of the last worker start: 0 started or nothing to start, 1 a worker still running,
    // 2 no sockets, 4 socket creation failed, 5 bind failed, 7 unknown address, 8 connect failed.
    // A master whose address does not resolve answers 7.
    int32_t lastError();
    // Local time minus master time, in ns.
    int64_t correctionOffsetNs();
    // Whether a worker thread (server or slave) exists.
    bool hasWorker();
    // The current master identity this clock sends with (master mode).
    void clockIdentity(uint8_t out[8]);

    // Local time in ns since 1970 on this clock's time base (the uncorrected local time).
    int64_t localTimeNs();
    // Where local time comes from; null follows the engine's time source. A manual source gives
    // ms steps; the real source gives a nanosecond base captured at the first timestamp.
    void setTimeSource(ITimeSource *source);
    // Benchmarks of two machines' crystals on one: the real source's local time runs this many
    // parts per billion fast (0: as the machine's clock).
    void setRateOffsetPpb(int64_t ppb) { m_rateOffsetPpb.store(ppb); }
    // The slave's pauses between exchanges (filling ring, full ring) and its receive time-out.
    void setTimings(int fillingPauseMs, int steadyPauseMs, int receiveTimeoutMs);

    const PTPOffsetFilter &filter() const { return m_filter; }

    // Resolves host (a name, else a dotted address) and connects a UDP socket to it: 0 with the
    // socket in out, 7 unknown address, 4 no socket, 8 connect failed.
    static int ConnectUdp(const char *host, int port, int *out);
    // The datagram a request of the type takes on the wire, tag included: at least as long as
    // everything the master sends back for it (Sync 88, Delay_Req 54, plus the tags).
    static size_t requestLength(uint8_t type, size_t tagSize);
    // The largest offset step (ns) a sample may show; an exchange beyond it is dropped.
    static constexpr int64_t kMaxStepNs = int64_t(1) << 61;

private:
    PTPTimestamp GetPtpTime(int64_t offsetNs);
    int64_t offsetNs();
    void setOffsetNs(int64_t value);
    void ApplyMode();
    void StopServer();
    void stopSlave();
    int startServer();
    int startSlave();
    void serverThread();
    void slaveThread();
    // Receive with the time-out: length, 0 nothing received, -1 stopping.
    int slaveReceive(uint8_t *buffer);
    // Pause; false when stopping.
    bool slavePause(int ms);
    bool slaveSend(uint8_t type, uint16_t sequence);
    // Reads a received reply checked against its tag; false for anything that is not a message.
    bool slaveRead(PTPMessage &message, const uint8_t *data, int length);
    // Sends one master message to the peer, tagged.
    void serverSend(int sock, const PTPMessage &message, const void *peer, unsigned peerLength);
    void wakeWorker();

    std::mutex m_lock;
    int32_t m_mode = -1;
    bool m_jumpPending = false;
    int64_t m_pendingJump = 0;
    int64_t m_lastOffset = 0;
    int32_t m_lastError = 0;
    std::string m_address;
    int32_t m_port = 0;

    std::atomic<ITimeSource *> m_timeSource{nullptr};
    std::once_flag m_baseOnce;
    int64_t m_baseWallNs = 0;
    int64_t m_baseSteadyNs = 0;
    std::atomic<int64_t> m_rateOffsetPpb{0};

    Locker2 m_offsetLock;
    int64_t m_offsetNs = 0;
    PTPOffsetFilter m_filter;
    // Written only while no worker runs
    PTPGroupKey m_groupKey;

    std::atomic<bool> m_running{false};
    int m_wakeFd = -1;
    bool m_socketsReady = false;
    // Read by the worker while it runs; set before or during a run
    std::atomic<int> m_fillingPauseMs{50};
    std::atomic<int> m_steadyPauseMs{500};
    std::atomic<int> m_receiveTimeoutMs{500};

    // Master
    int m_serverSocket = -1;
    uint8_t m_serverIdentity[8] = {};
    uint16_t m_serverPort = 0;
    std::thread m_serverThread;
    // Slave
    int m_slaveSocket = -1;
    uint8_t m_slaveIdentity[8] = {};
    uint16_t m_slavePortNumber = 0;
    std::thread m_slaveThread;
};
