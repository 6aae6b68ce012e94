# The demo content pipeline: generators write files, every file is assigned to one of
# the four archives, and content/CMakeLists.txt stages and packs them into the game
# folder. Included by content/CMakeLists.txt only (TARVEX_CONTENT=ON).
#
# tarvex_content_files(ARCHIVE <Graph|Graph2|Sound|Text>
#                      [FILES <generated files...>] [DIRS <generated folders...>]
#                      [DEPENDS <targets or files...>])
#   Puts FILES, and every file inside each folder of DIRS, into the archive under their
#   own file names (UTF-8 on disk, Shift-JIS inside the archive). DEPENDS names what
#   produces them (the targets of the generators; for DIRS, also a stamp file that the
#   generating command writes, so that a rerun repacks).
#
# tarvex_content_check(NAME <name> COMMAND <command...>)
#   A ctest test "content-<name>" run in the game folder after the content is built,
#   for checks that are programs of their own (map consistency, the script linter).
#   Checks written as GoogleTest cases go into tests/content/ instead.

set(TARVEX_CONTENT_ARCHIVES Graph Graph2 Sound Text)

function(tarvex_content_files)
  cmake_parse_arguments(ARG "" "ARCHIVE" "FILES;DIRS;DEPENDS" ${ARGN})
  if(NOT ARG_ARCHIVE IN_LIST TARVEX_CONTENT_ARCHIVES)
    message(FATAL_ERROR "tarvex_content_files: ARCHIVE must be one of ${TARVEX_CONTENT_ARCHIVES}")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tarvex_content_files: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVEX_CONTENT_${ARG_ARCHIVE}_FILES ${ARG_FILES})
  set_property(GLOBAL APPEND PROPERTY TARVEX_CONTENT_${ARG_ARCHIVE}_DIRS ${ARG_DIRS})
  set_property(GLOBAL APPEND PROPERTY TARVEX_CONTENT_${ARG_ARCHIVE}_DEPENDS ${ARG_DEPENDS})
endfunction()

function(tarvex_content_check)
  cmake_parse_arguments(ARG "" "NAME" "COMMAND" ${ARGN})
  add_test(NAME content-${ARG_NAME} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${TARVEX_GAME_DIR})
  set_tests_properties(content-${ARG_NAME} PROPERTIES LABELS content TIMEOUT 300)
endfunction()

# tarvex_content_data_tables(ARMS <ArmsData.csv> INST <InstData.csv> CAMPS <CampData.csv>
#                            [DEPENDS <targets or files...>])
#   Names the generated data tables, so that the art kit draws the pictures they name
#   (arms icons and illustrations, installation icons, camp flags, emblems, names).
function(tarvex_content_data_tables)
  cmake_parse_arguments(ARG "" "ARMS;INST;CAMPS" "DEPENDS" ${ARGN})
  set_property(GLOBAL PROPERTY TARVEX_CONTENT_DATA_TABLES ${ARG_ARMS} ${ARG_INST} ${ARG_CAMPS})
  set_property(GLOBAL PROPERTY TARVEX_CONTENT_DATA_DEPENDS ${ARG_DEPENDS} ${ARG_ARMS} ${ARG_INST} ${ARG_CAMPS})
endfunction()

# tarvex_content_generator(NAME <name> ARCHIVE <archive> COMMAND <command...>
#                          [DEPENDS <files or targets...>])
#   Runs COMMAND with the placeholder @OUT@ replaced by a fresh output folder
#   (emptied before each run) and registers that folder for the archive.
function(tarvex_content_generator)
  cmake_parse_arguments(ARG "" "NAME;ARCHIVE" "COMMAND;DEPENDS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/content/gen/${ARG_NAME})
  set(stamp ${CMAKE_BINARY_DIR}/content/gen/${ARG_NAME}.stamp)
  list(TRANSFORM ARG_COMMAND REPLACE "@OUT@" ${out})
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    # Sanitizer builds: the font library keeps its caches until exit.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${ARG_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARG_DEPENDS}
    COMMENT "Generating content: ${ARG_NAME}"
    VERBATIM)
  add_custom_target(content-gen-${ARG_NAME} DEPENDS ${stamp})
  tarvex_content_files(ARCHIVE ${ARG_ARCHIVE} DIRS ${out} DEPENDS ${stamp} content-gen-${ARG_NAME})
endfunction()
