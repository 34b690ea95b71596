#pragma once

// Gives the calling thread its own alternate signal stack, so that a stack overflow on an engine
// thread still reaches the host's crash handler (which runs on the alternate stack). The stack is
// freed when the thread ends. A thread that already has one keeps it. Call first thing on every
// thread the engine starts; true when the thread has an alternate stack afterwards.
class CThreadSignalStack
{
public:
    static bool prepare();
    // Whether the calling thread has an alternate signal stack.
    static bool present();
};
