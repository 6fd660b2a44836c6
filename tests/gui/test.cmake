# End-to-end: the real program on a private X server, driven with xdotool.
target_link_libraries(${target} PRIVATE engine_sdl)
add_dependencies(${target} spanwright)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_APP="$<TARGET_FILE:spanwright>")
list(APPEND TEST_PROCESS_ENV "SDL_AUDIODRIVER=dummy")
# Real windows, X servers and fixed pauses: run them one at a time, so a
# loaded machine does not make them miss their timing.
set(TEST_PROPERTIES RUN_SERIAL TRUE)
# Pictures of another program's window, read from the X server.
find_package(X11 REQUIRED)
target_link_libraries(${target} PRIVATE X11::X11)
