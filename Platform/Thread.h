#pragma once
// Small thread services: sleeping, processor affinity, priority.
namespace platform {

// Sleeps ms milliseconds of wall-clock time; returns at once under virtual
// time (IsVirtualTime), so a scripted session never waits on the clock.
void SleepMs(int ms);

// Pins the calling thread to the first processor it may run on. Threads the
// caller starts afterwards inherit the pin. False when the system refuses.
bool PinCurrentThreadToFirstProcessor();

// Raises the calling thread's priority as far as the system lets an
// ordinary process (a real-time class where permitted, else a lower nice
// value). False, with the thread unchanged, when nothing is permitted.
bool RaiseCurrentThreadPriority();

}  // namespace platform
