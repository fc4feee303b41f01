/*
 * Logs a repeated property name as an error; building the schema goes on.
 */
#include "engine/storage/RecordSchema.h"

#include "engine/core/Log.h"

namespace engine {

void ReportDuplicateProperty(std::string_view name) {
    LogError("[RecordSchema] property \"" + std::string(name) + "\" is declared twice; the later one wins");
}

} // namespace engine
