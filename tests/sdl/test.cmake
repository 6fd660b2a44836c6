# The desktop backend, drawn offscreen: no display needed.
target_link_libraries(${target} PRIVATE engine_sdl)
list(APPEND TEST_PROCESS_ENV "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy")
# The game screen tests draw the generated content.
add_dependencies(${target} spanwright_assets)
