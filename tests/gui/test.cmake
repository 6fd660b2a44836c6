# End-to-end: the real program on a private X server, driven with xdotool.
target_link_libraries(${target} PRIVATE engine_sdl)
add_dependencies(${target} spanwright)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_APP="$<TARGET_FILE:spanwright>")
list(APPEND TEST_ENV "SDL_AUDIODRIVER=dummy")
