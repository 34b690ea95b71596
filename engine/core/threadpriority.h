#pragma once

// Scheduling of the engine's busy threads. The render thread runs at the highest ordinary
// priority where the system allows raising it; the software decoders run below it: above
// ordinary work when the render thread could be raised, else below the process's own priority,
// so the decoders never starve the render thread, with or without the right to raise priorities.
namespace ThreadPriority {
// Runs the calling thread as the render thread; true when its priority was raised. Also ends
// the thread's timer slack, so its timed waits end when they are due.
bool useRenderPriority();
// Runs the calling thread at the decoders' priority (threads it starts inherit it).
void useDecodePriority();
// The nice value decoder threads take: -10 where priorities may be raised, else the process's
// own plus 5.
int decodeNice();
// The processors this process may run on (its affinity), at least 1.
int usableCores();
} // namespace ThreadPriority
