# Runs the real command-line tools.
add_dependencies(${target} spanwright-sim)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_SIM="$<TARGET_FILE:spanwright-sim>")
add_dependencies(${target} spanwright-solution-pictures)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_SOLUTION_PICTURES="$<TARGET_FILE:spanwright-solution-pictures>")
# The worker processes and jobs behind the simulator's batch and search.
target_link_libraries(${target} PRIVATE spanwright_sim)
# The game itself, for what it links beside the tools.
add_dependencies(${target} spanwright)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_APP="$<TARGET_FILE:spanwright>")
