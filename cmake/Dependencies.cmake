# Every library comes from a Debian package (scripts/setup.sh installs them); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(TW_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TW_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

add_library(tw::bullet INTERFACE IMPORTED)
target_link_libraries(tw::bullet INTERFACE PkgConfig::BULLET)

# Recast/Detour ship neither a CMake config nor a pkg-config file in Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(tw::recast INTERFACE IMPORTED)
target_include_directories(tw::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(tw::recast INTERFACE ${RECAST_LIBRARY} ${DETOUR_LIBRARY})

# stb is header-only; the package installs it under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(tw::stb INTERFACE IMPORTED)
target_include_directories(tw::stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_path(HTTPLIB_INCLUDE_DIR httplib.h)
