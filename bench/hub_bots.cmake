tw_bench(bench_hub_bots SOURCES ${CMAKE_CURRENT_LIST_DIR}/hub_bots_bench.cpp
  DEPS game tw_app engine_render engine_input engine_audio engine_ui engine_physics tw::bullet)
