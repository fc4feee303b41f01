tw_bench(bench_physics SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_ragdoll_bench.cpp DEPS engine_physics tw::bullet)
