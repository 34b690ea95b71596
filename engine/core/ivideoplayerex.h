#pragma once

#include "iunknown.h"

class IVideoPlayerCallback;

// Second interface of the facade: registers the host's callback.
class IVideoPlayerEx : public IUnknown
{
public:
    // Stores the callback (null unregisters); it takes effect for every engine object at once.
    // Answers S_OK. Any thread.
    virtual HRESULT SetCallback(IVideoPlayerCallback *callback) = 0;

protected:
    ~IVideoPlayerEx() = default;
};
