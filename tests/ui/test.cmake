# The game screen's controls and popups, with the generated sprite sheet,
# pictures and texts.
add_dependencies(${target} spanwright_assets)

# The solution viewer fetches through libcurl from a local server.
target_link_libraries(${target} PRIVATE engine_curl)
