# Runs the real command-line tools.
add_dependencies(${target} spanwright-sim)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_SIM="$<TARGET_FILE:spanwright-sim>")
