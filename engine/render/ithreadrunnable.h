#pragma once

// Work that a ThreadBase runs on its thread.
class IThreadRunnable
{
public:
    virtual void run() = 0;

protected:
    ~IThreadRunnable() = default;
};
