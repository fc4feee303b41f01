# Scene loading: read + check + build of a generated scene against parsing its JSON alone, and template
# instantiation against building the same objects in code.
tw_bench(bench_scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_load.cpp DEPS engine_core)
