# Helpers for tests and fuzz targets, so that each folder only lists its own files.

# zibel_add_gtest(NAME SOURCES src... [LIBS lib...] [LABELS label...] [TIMEOUT s] [RESOURCE_LOCK name])
# One GoogleTest executable registered as one CTest test. In the windows preset CTest runs it under
# Wine through the toolchain's emulator.
function(zibel_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} zibel_gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  # Under Wine every test may show a window or a message box, and a window that takes the
  # keyboard focus breaks another test's focus and key checks: Windows tests share the display one
  # at a time (tools/test.sh keeps the wineserver running, so each start is cheap).
  if(NOT T_RESOURCE_LOCK AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(T_RESOURCE_LOCK display)
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
endfunction()

# zibel_add_fuzzer(NAME SOURCES src... [LIBS lib...] [SEEDS dir...] [REGRESS dir] [CORPUS dir])
# A libFuzzer target, built only in the native-asan preset (clang). CTest replays its regress folder
# and then fuzzes for ZIBEL_FUZZ_SECONDS from its seeds and its kept corpus (corpus/NAME beside
# the sources unless CORPUS names another folder), which tools/fuzz.sh grows. The target's folders
# go into fuzz-targets/NAME.txt in the build folder, one per line, for tools/fuzz.sh:
# the executable, the kept corpus, the regress folder, then the seed folders.
function(zibel_add_fuzzer name)
  if(NOT ZIBEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "REGRESS;CORPUS" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  if(NOT F_REGRESS)
    set(F_REGRESS ${CMAKE_CURRENT_SOURCE_DIR}/regress/${name})
  endif()
  if(NOT F_CORPUS)
    set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-fuzzer.sh $<TARGET_FILE:${name}> ${F_REGRESS} ${F_CORPUS}
            ${F_SEEDS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900)
  list(JOIN F_SEEDS "\n" seed_lines)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets/${name}.txt
    CONTENT "$<TARGET_FILE:${name}>\n${F_CORPUS}\n${F_REGRESS}\n${seed_lines}\n")
endfunction()

# zibel_test_uses_player(NAME): the test NAME runs the real player. zibel-player is built first and
# its path reaches the test as the compile definition ZIBEL_PLAYER_EXE (see
# tests/support/player_process_win.h). Windows build only.
function(zibel_test_uses_player name)
  add_dependencies(${name} zibel-player)
  target_compile_definitions(${name} PRIVATE ZIBEL_PLAYER_EXE="$<TARGET_FILE:zibel-player>")
endfunction()
