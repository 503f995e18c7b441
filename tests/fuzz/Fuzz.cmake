# Fuzz targets (libFuzzer, so clang only) under the address and undefined-behaviour sanitizers. The
# runtime and the game are compiled once more for them, with coverage and the sanitizers; the
# targets and their seed corpora live in tests/fuzz/ (scripts/fuzz.sh runs them).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUENDRAL_FUZZ needs clang, whose libFuzzer the targets link")
endif()
set(QUENDRAL_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -O1 -g1)

add_library(quendral_runtime_fuzz OBJECT ${RUNTIME_SOURCES})
target_compile_options(quendral_runtime_fuzz PRIVATE ${QUENDRAL_FUZZ_FLAGS})
target_include_directories(quendral_runtime_fuzz PUBLIC engine)
target_include_directories(quendral_runtime_fuzz SYSTEM PRIVATE /usr/include/stb)
target_link_libraries(quendral_runtime_fuzz
  PUBLIC glm::glm fmt::fmt Threads::Threads
  PRIVATE SDL2::SDL2 PkgConfig::EPOXY PkgConfig::BULLET OpenAL::OpenAL PkgConfig::SNDFILE SQLite::SQLite3
          CURL::libcurl nlohmann_json::nlohmann_json spdlog::spdlog ${CMAKE_DL_LIBS})
# clang 14 cannot emit the coverage of some coroutines ("Cannot represent a difference across
# sections"): those files keep the sanitizers but go without coverage.
set(QUENDRAL_FUZZ_UNCOVERED ${CMAKE_CURRENT_SOURCE_DIR}/src/net/OrvikServer.cpp)
set(QUENDRAL_GAME_FUZZ_SOURCES ${GAME_SOURCES})
list(REMOVE_ITEM QUENDRAL_GAME_FUZZ_SOURCES ${QUENDRAL_FUZZ_UNCOVERED})
add_library(quendral_game_uncovered_fuzz OBJECT ${QUENDRAL_FUZZ_UNCOVERED})
target_compile_options(quendral_game_uncovered_fuzz PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                       -fno-omit-frame-pointer -O1 -g1)
target_include_directories(quendral_game_uncovered_fuzz PUBLIC src)
target_link_libraries(quendral_game_uncovered_fuzz PUBLIC quendral_runtime_fuzz)
add_library(quendral_game_fuzz OBJECT ${QUENDRAL_GAME_FUZZ_SOURCES})
target_compile_options(quendral_game_fuzz PRIVATE ${QUENDRAL_FUZZ_FLAGS})
target_include_directories(quendral_game_fuzz PUBLIC src)
target_link_libraries(quendral_game_fuzz PUBLIC quendral_runtime_fuzz quendral_game_uncovered_fuzz)
# The main clang build compiles the same files without precompiled headers, so these may use them.
target_precompile_headers(quendral_runtime_fuzz PRIVATE <string> <vector> <memory> <functional> <algorithm>
                          <optional> <string_view> <unordered_map> <glm/vec3.hpp> <glm/gtc/quaternion.hpp>)
target_precompile_headers(quendral_game_fuzz PRIVATE ${QUENDRAL_PCH_HEADERS})

# One program a target: fuzz_<name> from tests/fuzz/<Name>Fuzz.cpp, its seeds in tests/fuzz/<name>/.
set(QUENDRAL_FUZZ_TARGETS scene_file:SceneFileFuzz sound_recipe:SoundRecipeFuzz settings_file:SettingsFileFuzz
    stored_values:StoredValuesFuzz typed_name:TypedNameFuzz server_reply:ServerReplyFuzz)
add_custom_target(quendral_fuzzers ALL)
foreach(entry IN LISTS QUENDRAL_FUZZ_TARGETS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  add_executable(fuzz_${name} tests/fuzz/${file}.cpp)
  target_compile_options(fuzz_${name} PRIVATE ${QUENDRAL_FUZZ_FLAGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_include_directories(fuzz_${name} PRIVATE tests/fuzz)
  target_link_libraries(fuzz_${name} PRIVATE quendral_game_fuzz quendral_game_uncovered_fuzz quendral_runtime_fuzz ${CMAKE_DL_LIBS})
  add_dependencies(quendral_fuzzers fuzz_${name})
endforeach()
