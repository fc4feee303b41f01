# Save-file writes: one record save against a raw SQLite insert of the same bytes.
tw_bench(bench_storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_save.cpp DEPS engine_storage SQLite::SQLite3)
