tw_bench(bench_character SOURCES ${CMAKE_CURRENT_LIST_DIR}/nav_character_bench.cpp DEPS engine_character)
