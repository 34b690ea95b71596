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
// Runs the calling thread at the process's own priority (work the render thread starts that must
// not take its place).
void useOrdinaryPriority();
// The nice value decoder threads take: -10 where priorities may be raised, else the process's
// own plus 5.
int decodeNice();
// The processors this process may run on (its affinity), at least 1.
int usableCores();
// Nice values order threads only within their session: Linux shares the processors among busy
// sessions by their autogroups' nice values. Raises the calling process's session to the render
// thread's priority where the system allows it (never lowers it); true when the session runs
// there. Every process of the session shares the raise.
bool raiseSession();
// The nice value of the calling process's session, kNoSessionNice without autogroups.
constexpr int kNoSessionNice = 99;
int sessionNice();
} // namespace ThreadPriority
