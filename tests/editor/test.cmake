# Scene tests play levels with the generated sprite sheet.
add_dependencies(${target} spanwright_assets)
