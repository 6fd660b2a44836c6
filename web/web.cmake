# The browser build: the files it compiles in place of the desktop's, and
# the libraries scripts/build-web-deps built for WebAssembly.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The browser build is configured with emcmake (make web does that)")
endif()

set(SPANWRIGHT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
  "Where scripts/build-web-deps installed the WebAssembly libraries")
list(APPEND CMAKE_PREFIX_PATH ${SPANWRIGHT_WEB_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${SPANWRIGHT_WEB_DEPS})

# The desktop files the browser build leaves out; web/ has their stand-ins.
#  - the JVM host: a browser has no Java; its platform side is JavaScript
#  - the services the Java side answered: the JavaScript side answers them
#  - HTTP: a browser program has no threads; the browser fetches for it
set(SPANWRIGHT_WEB_REPLACED_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/core/http.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/JavaHost.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/NativeUtils.cpp)

find_package(Threads REQUIRED)
find_library(SPANWRIGHT_WEB_ZLIB z PATHS ${SPANWRIGHT_WEB_DEPS}/lib REQUIRED NO_DEFAULT_PATH)
find_library(SPANWRIGHT_WEB_PNG png16 PATHS ${SPANWRIGHT_WEB_DEPS}/lib REQUIRED NO_DEFAULT_PATH)
set(PNG_LIBRARY ${SPANWRIGHT_WEB_PNG} CACHE FILEPATH "")
set(PNG_PNG_INCLUDE_DIR ${SPANWRIGHT_WEB_DEPS}/include CACHE PATH "")
set(ZLIB_LIBRARY ${SPANWRIGHT_WEB_ZLIB} CACHE FILEPATH "")
set(ZLIB_INCLUDE_DIR ${SPANWRIGHT_WEB_DEPS}/include CACHE PATH "")

# SDL2 and its image, font and mixer libraries, under the name the desktop's
# pkg-config search gives them.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set(_sdl_libs)
foreach(name SDL2_mixer SDL2_ttf SDL2_image SDL2 freetype png16 z)
  find_library(SPANWRIGHT_WEB_LIB_${name} ${name} PATHS ${SPANWRIGHT_WEB_DEPS}/lib REQUIRED NO_DEFAULT_PATH)
  list(APPEND _sdl_libs ${SPANWRIGHT_WEB_LIB_${name}})
endforeach()
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${SPANWRIGHT_WEB_DEPS}/include;${SPANWRIGHT_WEB_DEPS}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${_sdl_libs}")

# The platform headers the game's Java host is written against; nothing of
# Java is linked or loaded.
find_path(JAVA_INCLUDE_PATH jni.h PATHS /usr/lib/jvm/default-java/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(JAVA_INCLUDE_PATH2 jni_md.h PATHS ${JAVA_INCLUDE_PATH}/linux NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(JAVA_JVM_LIBRARY "")
set(SPANWRIGHT_JAVA_JAR "")

# The assets are drawn by the desktop build's generators (native programs);
# the browser build takes them from its asset folder.
set(SPANWRIGHT_ASSET_DIR "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH
  "The desktop build's asset folder, which the browser build packs")
