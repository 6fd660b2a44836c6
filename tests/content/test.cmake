# The content checks read the generated assets and run the generators again.
add_dependencies(${target} spanwright_content_assets spanwright_content)
target_compile_definitions(${target} PRIVATE
  SPANWRIGHT_CONTENT_TOOL="$<TARGET_FILE:spanwright_content>"
  SPANWRIGHT_SOUND_SCRIPT="${CMAKE_SOURCE_DIR}/tools/content/make_sounds.sh")
# Reads the atlas pixels to check pictures against their descriptions.
target_link_libraries(${target} PRIVATE PkgConfig::CAIRO)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/data)
find_package(JPEG REQUIRED)
target_link_libraries(${target} PRIVATE JPEG::JPEG)
