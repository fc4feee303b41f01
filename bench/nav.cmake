tw_bench(bench_nav SOURCES ${CMAKE_CURRENT_LIST_DIR}/nav_bench.cpp DEPS engine_nav tw::recast ${TW_DETOUR_CROWD_LIBRARY})
