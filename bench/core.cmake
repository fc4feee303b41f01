tw_bench(bench_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/core_frame_bench.cpp DEPS engine_core)
