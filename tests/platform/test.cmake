# The bridge is tested against a real JVM with a probe class of its own.
file(GLOB_RECURSE PLATFORM_TEST_JAVA CONFIGURE_DEPENDS ${dir}/java/*.java)
add_jar(test_platform_java SOURCES ${PLATFORM_TEST_JAVA} OUTPUT_NAME platform_probe)
get_target_property(_probe_jar test_platform_java JAR_FILE)
add_dependencies(${target} test_platform_java)
target_compile_definitions(${target} PRIVATE SPANWRIGHT_PROBE_JAR="${_probe_jar}")
