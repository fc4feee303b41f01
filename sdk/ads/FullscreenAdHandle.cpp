/*
 * Forwards a presenter's calls to the SDK core, adding the serial of the handle's ad. The core is
 * held weakly, so a kept handle does not prolong its life; locking keeps it alive for one call.
 * Once it is gone, the queries answer 0 and false.
 */
#include "sdk/ads/FullscreenAdHandle.h"

#include "sdk/ads/AdSdkCore.h"

namespace sdk::ads {

void FullscreenAdHandle::Close() const { CloseAfter(0); }

void FullscreenAdHandle::CloseAfter(std::int64_t delayMs) const {
    if (std::shared_ptr<AdSdkCore> core = _core.lock())
        core->PostClose(_serial, delayMs);
}

void FullscreenAdHandle::Click() const {
    if (std::shared_ptr<AdSdkCore> core = _core.lock())
        core->PostClick(_serial);
}

std::int64_t FullscreenAdHandle::RemainingMs() const {
    std::shared_ptr<AdSdkCore> core = _core.lock();
    return core ? core->RemainingMs(_serial) : 0;
}

bool FullscreenAdHandle::IsOpen() const {
    std::shared_ptr<AdSdkCore> core = _core.lock();
    return core && core->IsOpen(_serial);
}

} // namespace sdk::ads
