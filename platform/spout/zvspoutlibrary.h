#pragma once

#include "SpoutLibrary.h"
#include "zvspoutsegment.h"

#include <string>
#include <vector>

// The library object GetSpout hands out: one sender and one receiver at a time.
class ZvSpoutLibrary : public SPOUTLIBRARY
{
public:
    bool CreateSender(const char *name, unsigned int width, unsigned int height, uint32_t format) override;
    void ReleaseSender(uint32_t msec) override;
    bool SendImage(const unsigned char *pixels, unsigned int width, unsigned int height, unsigned int glFormat,
                   bool invert, unsigned int hostFbo) override;
    bool CreateReceiver(char *senderName, unsigned int &width, unsigned int &height, bool useActive) override;
    void ReleaseReceiver() override;
    bool ReceiveImage(char *senderName, unsigned int &width, unsigned int &height, unsigned char *pixels,
                      unsigned int glFormat, bool invert, unsigned int hostFbo) override;
    bool GetMemoryShareMode() override { return true; }
    bool GetDX9() override { return false; }
    bool SetDX9(bool) override { return false; }
    int GetSenderCount() override;
    bool GetSender(int index, char *senderName, int maxSize) override;
    bool GetSenderInfo(const char *senderName, unsigned int &width, unsigned int &height) override;
    void Release() override;

private:
    ~ZvSpoutLibrary() override = default;

    ZvSpoutSegment m_sender;
    ZvSpoutSegment m_receiver;
    std::string m_receiverName;
    uint64_t m_lastFrame = 0;
    std::vector<std::string> m_senders;
};
