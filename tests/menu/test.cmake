# The menu is built from the generated sprite sheet, pictures and texts.
add_dependencies(${target} spanwright_assets)
# The JVM's own allocations read as leaks to the sanitizers; the menu runs
# without its Java side there, as it does on a machine without Java.
if(SPANWRIGHT_SANITIZE)
  list(APPEND TEST_PROCESS_ENV "SPANWRIGHT_JAVA_CLASSPATH=${CMAKE_BINARY_DIR}/no-java-under-sanitizers")
endif()
