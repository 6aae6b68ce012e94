# Helpers shared by the folders' CMakeLists.

# tarvex_folder_library(FOLDER [SUBFOLDERS sub...] [DEPENDS folder...] [EXCLUDE regex]
#                       [PUBLIC_LIBS lib...] [PRIVATE_LIBS lib...])
# The static library of one folder of the game, tarvex_<folder> ("/" written "_"): every
# .cpp directly in FOLDER (and in its SUBFOLDERS), linked to the libraries of the
# folders it stands on (DEPENDS) and through them to theirs. A folder without sources
# yet is an interface library, ready for its first file. The folder and what it stands
# on are recorded for the include-order check.
function(tarvex_folder_library folder)
  cmake_parse_arguments(ARG "" "EXCLUDE" "SUBFOLDERS;DEPENDS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  string(REPLACE "/" "_" name "tarvex_${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(sub ${ARG_SUBFOLDERS})
    file(GLOB sub_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(depends)
  foreach(below ${ARG_DEPENDS})
    string(REPLACE "/" "_" below_name "tarvex_${below}")
    list(APPEND depends ${below_name})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${depends} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${depends} ${ARG_PUBLIC_LIBS})
  endif()
  set(entry "${folder}")
  foreach(sub ${ARG_SUBFOLDERS})
    string(APPEND entry "+${folder}/${sub}")
  endforeach()
  list(JOIN ARG_DEPENDS "," below_list)
  string(APPEND entry ":${below_list}")
  set_property(GLOBAL APPEND PROPERTY TARVEX_LAYERS "${entry}")
endfunction()

# tarvex_game_program(NAME SOURCES... [PLATFORM sdl|headless|none])
# An executable of the game folder: built into build/game beside the archives.
function(tarvex_game_program name)
  cmake_parse_arguments(ARG "" "PLATFORM" "" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE tarvex_core)
  if(ARG_PLATFORM STREQUAL "sdl")
    target_link_libraries(${name} PRIVATE tarvex_platform_sdl)
  elseif(ARG_PLATFORM STREQUAL "headless")
    target_link_libraries(${name} PRIVATE tarvex_platform_headless)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVEX_GAME_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
  # Every program answers --help with its usage on standard output and exit status 0.
  add_test(NAME help-${name}
    COMMAND sh -c "out=$(\"$0\" --help 2>/dev/null) || exit 1; case \"$out\" in *usage:*\"$1 \"*) exit 0;; esac; exit 1"
      $<TARGET_FILE:${name}> ${name})
endfunction()

# tarvex_test_folder(NAME [LINKS lib...] [LABELS label...] [DEFINITIONS def...]
#                    [DEPENDS target...] [TIMEOUT seconds])
# The GoogleTest program tests-NAME of every .cpp in tests/NAME/, linked to LINKS (the
# folder library it covers, the test support it uses), the headless platform and
# GoogleTest; every test is a ctest, run from build/tests, stopped after TIMEOUT
# seconds (300 unless given). The sources see the test
# data, the game folder, the source and build folders as TARVEX_TEST_DATA,
# TARVEX_GAME_DIR, TARVEX_SOURCE_DIR and TARVEX_BINARY_DIR.
function(tarvex_test_folder name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LINKS;LABELS;DEFINITIONS;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tests-${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} tarvex_platform_headless
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    TARVEX_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    TARVEX_GAME_DIR="${TARVEX_GAME_DIR}"
    TARVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TARVEX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ${ARG_DEFINITIONS})
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests PROPERTIES ${properties})
endfunction()
