# The HTTP client is tested with its libcurl transport.
target_link_libraries(${target} PRIVATE engine_curl)
