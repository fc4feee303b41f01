#include "services/Analytics/Analytics.h"

namespace Quorval::Master {
namespace {

struct AnalyticsData {
    AnalyticsSettings settings;
    bool initialized = false;
};

AnalyticsData& Data() {
    static AnalyticsData data;
    return data;
}

} // namespace

void Analytics::Initialize(const AnalyticsSettings& settings) {
    Data().settings = settings;
    Data().initialized = true;
}

bool Analytics::IsInitialized() { return Data().initialized; }

const AnalyticsSettings& Analytics::Settings() { return Data().settings; }

} // namespace Quorval::Master
