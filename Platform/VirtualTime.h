#pragma once
// Whether this process runs on a fixed frame clock instead of the wall clock:
// headless (KEST_BACKEND=null) or KEST_FIXED_DT set. Then no platform wait
// sleeps on the wall clock, so a scripted session runs as fast as it can.
namespace platform {

bool IsVirtualTime();
// The fixed frame time in seconds (KEST_FIXED_DT, default 1/60).
double FixedFrameTime();
// Tests can force the mode; the environment decides otherwise.
void SetVirtualTimeForTesting(bool on, double frameTime = 1.0 / 60.0);

}  // namespace platform
