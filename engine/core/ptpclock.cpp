#include "ptpclock.h"

#include "cengineclock.h"
#include "cenginelog.h"
#include "ctextconv.h"

#include <cstdio>

int64_t PTPClock::GetTime()
{
    int64_t offsetNs;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        offsetNs = m_offsetNs;
    }
    return CEngineClock::timeSource()->nowMs() - offsetNs / 1000000;
}

bool PTPClock::IsSynced()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_mode == 0)
        return true;
    if (m_mode == 1)
        return m_haveSample;
    return false;
}

void PTPClock::SetServer(const char *address, int32_t port)
{
    const std::string text = address ? address : "";
    std::lock_guard<std::mutex> guard(m_lock);
    if (text == m_address)
        return;
    m_address = text;
    m_port = port;
}

void PTPClock::SetRunMode(int32_t mode, const char *address, int32_t port)
{
    const std::string text = address ? address : "";
    std::lock_guard<std::mutex> guard(m_lock);
    CEngineLog::logToHost("PTP Server SetRunMode ,ip=%s, port=%d, mode=%d, _ip=%s, _port=%d, _mode=%d", text.c_str(),
                          port, mode, m_address.c_str(), m_port, m_mode);
    if (mode == m_mode && text == m_address && port == m_port)
        return;
    m_address = text;
    m_port = port;
    m_pendingJump = 0;
    m_mode = mode;
    // A slave has no measured offset until its worker exchanged messages with a master
    m_haveSample = false;
}

int64_t PTPClock::TakeClockJump()
{
    std::lock_guard<std::mutex> guard(m_lock);
    const int64_t jump = m_pendingJump;
    m_pendingJump = 0;
    return jump;
}

int32_t PTPClock::mode()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mode;
}

void PTPClock::PrintStatus(std::u16string &text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    char line[256];
    const char *name = m_mode == 0 ? "master" : m_mode == 1 ? "salve" : "standalone";
    std::snprintf(line, sizeof(line), "%-15s = %s\r\n", "ClockMode", name);
    text += CTextConv::toUtf16(line);
    if (m_mode == 1) {
        std::snprintf(line, sizeof(line), "%-15s = %s:%d(%d)\r\n", "MasterClock", m_address.c_str(), m_port,
                      m_haveSample ? 1 : 0);
        text += CTextConv::toUtf16(line);
    }
    if (m_lastError != 0) {
        std::snprintf(line, sizeof(line), "%-15s = %d\r\n", "ClockErr", m_lastError);
        text += CTextConv::toUtf16(line);
    }
}
