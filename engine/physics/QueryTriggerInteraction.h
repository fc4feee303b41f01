#pragma once

namespace engine {

// Whether a query reports trigger colliders: UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

} // namespace engine
