#include "zvspoutlibrary.h"

#include <cstring>

bool ZvSpoutLibrary::CreateSender(const char *name, unsigned int width, unsigned int height, uint32_t)
{
    return name && m_sender.create(name, width, height);
}

void ZvSpoutLibrary::ReleaseSender(uint32_t)
{
    m_sender.close();
}

bool ZvSpoutLibrary::SendImage(const unsigned char *pixels, unsigned int width, unsigned int height,
                               unsigned int glFormat, bool invert, unsigned int)
{
    if (glFormat != GL_RGBA && glFormat != GL_BGRA_EXT)
        return false;
    return m_sender.write(pixels, width, height, glFormat == GL_BGRA_EXT, invert);
}

bool ZvSpoutLibrary::CreateReceiver(char *senderName, unsigned int &width, unsigned int &height, bool)
{
    if (!senderName || !senderName[0])
        return false;
    m_receiverName = std::string(senderName, strnlen(senderName, 256));
    m_lastFrame = 0;
    if (!m_receiver.attach(m_receiverName))
        return false;
    uint32_t w = 0;
    uint32_t h = 0;
    m_receiver.size(&w, &h);
    width = w;
    height = h;
    return true;
}

void ZvSpoutLibrary::ReleaseReceiver()
{
    m_receiver.close();
    m_receiverName.clear();
    m_lastFrame = 0;
}

bool ZvSpoutLibrary::ReceiveImage(char *senderName, unsigned int &width, unsigned int &height, unsigned char *pixels,
                                  unsigned int glFormat, bool invert, unsigned int)
{
    if (!senderName || !senderName[0] || (glFormat != GL_RGBA && glFormat != GL_BGRA_EXT))
        return false;
    const std::string name(senderName, strnlen(senderName, 256));
    uint32_t w = width;
    uint32_t h = height;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (name != m_receiverName || attempt == 1) {
            // Another sender, or the sender made a new block: connect again
            m_receiverName = name;
            m_lastFrame = 0;
            if (!m_receiver.attach(name))
                return false;
        }
        const int result = m_receiver.read(pixels, &w, &h, &m_lastFrame, glFormat == GL_BGRA_EXT, invert);
        if (result == 1)
            return true;
        if (result == 2) {
            width = w;
            height = h;
            return true;
        }
        if (result == 0)
            return false;
    }
    return false;
}

int ZvSpoutLibrary::GetSenderCount()
{
    m_senders = ZvSpoutSegment::senderNames();
    return static_cast<int>(m_senders.size());
}

bool ZvSpoutLibrary::GetSender(int index, char *senderName, int maxSize)
{
    if (!senderName || maxSize <= 0 || index < 0 || index >= static_cast<int>(m_senders.size()))
        return false;
    const std::string &name = m_senders[static_cast<size_t>(index)];
    if (name.size() + 1 > static_cast<size_t>(maxSize))
        return false;
    std::memcpy(senderName, name.c_str(), name.size() + 1);
    return true;
}

bool ZvSpoutLibrary::GetSenderInfo(const char *senderName, unsigned int &width, unsigned int &height)
{
    if (!senderName)
        return false;
    ZvSpoutSegment segment;
    uint32_t w = 0;
    uint32_t h = 0;
    if (!segment.attach(senderName) || !segment.size(&w, &h))
        return false;
    width = w;
    height = h;
    return true;
}

void ZvSpoutLibrary::Release()
{
    m_sender.close();
    m_receiver.close();
    delete this;
}

SPOUTLIBRARY *GetSpout()
{
    return new ZvSpoutLibrary;
}
