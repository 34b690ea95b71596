#pragma once

// The engine's own output kinds: encoder and stream outputs, NDI senders.
class CEngineOutputs
{
public:
    // Registers them with the output registry (the engine's construction). Any thread; repeatable.
    static void registerAll();
};
