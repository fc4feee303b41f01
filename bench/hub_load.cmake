# Loading the hub from its area files against the same objects from one file, in the same run.
tw_bench(bench_hub_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/hub_load_bench.cpp
  DEPS game engine_render engine_input engine_audio engine_ui engine_physics)
