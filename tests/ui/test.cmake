# The game screen's controls and popups, with the generated sprite sheet,
# pictures and texts.
add_dependencies(${target} spanwright_assets)
