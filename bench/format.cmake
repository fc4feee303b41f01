# Log-line formatting: our exact-decimal C# formats against fmt's printf-style conversion of the same values.
tw_bench(bench_format SOURCES ${CMAKE_CURRENT_LIST_DIR}/format_text.cpp DEPS engine_core fmt::fmt)
