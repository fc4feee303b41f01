tw_bench(bench_services SOURCES ${CMAKE_CURRENT_LIST_DIR}/services_frame_bench.cpp DEPS services)
