#pragma once

// Spout stand-in: named picture senders between processes of one user, over POSIX shared memory
// (a header with the sender's name, size and frame counter, then the RGBA picture). The calls
// are those of the Spout library that the engine uses; there is no Direct3D here, so the library
// always shares through memory and receivers get pixel copies.

#include <cstdint>

#ifndef GL_RGBA
#define GL_RGBA 0x1908
#endif
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

class SPOUTLIBRARY
{
public:
    // Sender: publishes pictures of width x height under name (up to 255 bytes); false when
    // another live sender has the name.
    virtual bool CreateSender(const char *name, unsigned int width, unsigned int height, uint32_t format = 0) = 0;
    virtual void ReleaseSender(uint32_t msec = 0) = 0;
    // Publishes one picture (GL_RGBA or GL_BGRA_EXT rows, bottom row first when invert is set);
    // a new size is taken over.
    virtual bool SendImage(const unsigned char *pixels, unsigned int width, unsigned int height,
                           unsigned int glFormat = GL_RGBA, bool invert = false, unsigned int hostFbo = 0) = 0;

    // Receiver: true when the named sender exists; width and height become its size.
    virtual bool CreateReceiver(char *senderName, unsigned int &width, unsigned int &height, bool useActive = false) = 0;
    virtual void ReleaseReceiver() = 0;
    // Copies the sender's newest picture into pixels (width x height x 4 bytes) and answers
    // true; false when the sender is missing or has shown nothing new since the last call. When
    // the sender's size differs, width and height take it, nothing is copied and the answer is
    // true: the caller makes a buffer of the new size.
    virtual bool ReceiveImage(char *senderName, unsigned int &width, unsigned int &height, unsigned char *pixels,
                              unsigned int glFormat = GL_RGBA, bool invert = false, unsigned int hostFbo = 0) = 0;

    // Always true: pictures travel through memory.
    virtual bool GetMemoryShareMode() = 0;
    virtual bool GetDX9() = 0;
    // Direct3D 9 sharing does not exist here: false.
    virtual bool SetDX9(bool on) = 0;

    // Live senders of this user.
    virtual int GetSenderCount() = 0;
    virtual bool GetSender(int index, char *senderName, int maxSize = 256) = 0;
    virtual bool GetSenderInfo(const char *senderName, unsigned int &width, unsigned int &height) = 0;

    // Releases sender, receiver and the object.
    virtual void Release() = 0;

protected:
    virtual ~SPOUTLIBRARY() = default;
};

extern "C" __attribute__((visibility("default"))) SPOUTLIBRARY *GetSpout();
