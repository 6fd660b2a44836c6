# Scene tests play levels with the generated sprite sheet.
add_dependencies(${target} spanwright_assets)
# The golden runs are played through the simulator's batch too.
add_dependencies(${target} spanwright-sim)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_SIM="$<TARGET_FILE:spanwright-sim>")
