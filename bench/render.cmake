tw_bench(bench_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_frame_bench.cpp DEPS engine_render)
