/*
 * Keeps the single store behind the Save facade and chooses it on first access. Facade calls reach
 * it through Implementation and SharedImplementation, which both read the one slot.
 */
#include "services/Data/Save.h"

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "services/Data/MemorySave.h"
#include "services/Data/PreferencesSave.h"

namespace Quorval::Master {
namespace {

// A function-local static is built on first call, so the slot is usable even during other statics'
// initialization.
std::shared_ptr<ISave>& Slot() {
    static std::shared_ptr<ISave> implementation;
    return implementation;
}

} // namespace

std::shared_ptr<ISave> Save::SharedImplementation() {
    std::shared_ptr<ISave>& slot = Slot();
    if (!slot) {
        if (std::optional<std::filesystem::path> dir = engine::DataDirectory::ResolveForProcess()) {
            slot = std::make_shared<PreferencesSave>(*dir);
        } else {
            engine::LogError("[Save] No data directory; services preferences are kept in memory for this run.");
            slot = std::make_shared<MemorySave>();
        }
    }
    return slot;
}

ISave& Save::Implementation() { return *SharedImplementation(); }

// Passing null empties the slot, and the next access then chooses a store again.
void Save::SetImplementation(std::shared_ptr<ISave> implementation) { Slot() = std::move(implementation); }

} // namespace Quorval::Master
