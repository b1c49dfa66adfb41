// The ad network's settings file: any text gives settings within their
// ranges (docs/ads.md), whatever is refused along the way.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ads/AdNetwork.h"
#include "platform/services/Log.h"

namespace {
void Within(float value, float most) {
    if (!(std::isfinite(value) && value >= 0 && value <= most)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetQuiet(true);
    const AdNetworkSettings s =
        AdNetworkSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Config/AdNetwork");
    Within(s.fillDelay, AdNetworkSettings::kMostFillDelay);
    Within(s.rewardedSeconds, AdNetworkSettings::kMostShowSeconds);
    Within(s.interstitialSeconds, AdNetworkSettings::kMostShowSeconds);
    Within(s.interstitialInterval, AdNetworkSettings::kMostInterval);
    return 0;
}
