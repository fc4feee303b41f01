tw_bench(bench_hub_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/hub_frame_bench.cpp
  DEPS game engine_render engine_input engine_audio engine_ui engine_physics tw::bullet)
