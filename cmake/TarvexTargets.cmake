# Helpers shared by the folders' CMakeLists.

# tarvex_game_program(NAME SOURCES... [PLATFORM sdl|headless|none])
# An executable of the game folder: built into build/game beside the archives.
function(tarvex_game_program name)
  cmake_parse_arguments(ARG "" "PLATFORM" "" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE tarvex_core)
  # All of the core: screen modules register themselves from files nothing else refers to.
  target_link_options(${name} PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:tarvex_core>"
    "LINKER:--no-whole-archive")
  if(ARG_PLATFORM STREQUAL "sdl")
    target_link_libraries(${name} PRIVATE tarvex_platform_sdl)
  elseif(ARG_PLATFORM STREQUAL "headless")
    target_link_libraries(${name} PRIVATE tarvex_platform_headless)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVEX_GAME_DIR})
endfunction()
