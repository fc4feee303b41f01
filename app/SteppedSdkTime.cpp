#include "app/SteppedSdkTime.h"

#include "sdk/common/ManualSdkClock.h"
#include "services/Runtime/Startup.h"

#include <cmath>

namespace app {

SteppedSdkTime::SteppedSdkTime() : _clock(std::make_shared<sdk::ManualSdkClock>(/*defersOutsidePosts=*/true)) {
    Quorval::Master::Startup::UseSdkClock(_clock);
}

SteppedSdkTime::~SteppedSdkTime() { Quorval::Master::Startup::UseSdkClock(nullptr); }

void SteppedSdkTime::Step(double seconds) {
    // Whole milliseconds of the summed frame time, so 1/60 s frames do not drift.
    _seconds += seconds;
    const auto target = static_cast<std::int64_t>(std::llround(_seconds * 1000.0));
    _clock->Advance(target - _ms);
    _ms = target;
    (void)Quorval::Master::Startup::SettleSdks(); // a failure is logged
}

} // namespace app
