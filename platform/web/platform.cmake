# WebAssembly with Debian's emscripten (package emscripten):
#
#   emcmake cmake -S . -B build-web && cmake --build build-web -j4
#
#   platform_web.cpp      console/platform.h: the host's functions, which
#   platform_web.js       this emscripten library forwards to the host that
#                         starts the module (the page's Web Worker,
#                         web/worker.js, or the command-line host,
#                         web/node_host.cjs)
#   text_to_oem_web.cpp   charset/text_to_oem.h: code page 1251 to UTF-8 by
#                         charset/cp1251_to_utf8.cpp's table
include_guard(GLOBAL)

# The program's files are optimized together (link-time optimization): the
# march, the table and the run-time's writes inline into each other, which
# makes the module about a tenth faster.  Copies of a length known only at
# run time are the engine's own (bulk memory: node 12.5 and later, Chromium
# 75 and later), not the C library's loop, which copies byte by byte where
# source and destination are aligned differently, as the table's pieces are.
add_compile_options(-flto -mbulk-memory)

add_library(odecompare_platform STATIC platform/web/platform_web.cpp)
target_include_directories(odecompare_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
add_library(odecompare_text_to_oem STATIC platform/web/text_to_oem_web.cpp)
target_link_libraries(odecompare_text_to_oem PUBLIC odecompare_charset)

# The module is made by a factory function, started by its host, which
# passes the host functions of platform_web.js.  A read or write that waits
# for the host unwinds the module's stack and resumes it later (Asyncify);
# only those two host calls can.  The offset converter gives
# __builtin_return_address the position of a call in the module's code: the
# report's address.  The optimizer after the link (wasm-opt) keeps a
# function with a single caller that the compiler kept out of line (the
# march's step: see solution/march.cpp), instead of inlining it.
function(odecompare_platform_program target)
  set(web_library ${PROJECT_SOURCE_DIR}/platform/web/platform_web.js)
  target_link_options(${target} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createOdecompare
    -sENVIRONMENT=worker,node
    -sINVOKE_RUN=0 -sEXPORTED_FUNCTIONS=_main
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['odecompare_host_read','odecompare_host_write']"
    -sUSE_OFFSET_CONVERTER=1
    -sFILESYSTEM=0
    -flto -mbulk-memory
    "-sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=0"
    --js-library ${web_library})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_library})

  # Debian's emscripten runs its JavaScript tools with node, which finds
  # Debian's own JavaScript libraries (acorn) only through NODE_PATH when it
  # is not Debian's node.
  find_path(ODECOMPARE_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(ODECOMPARE_NODE_MODULES)
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
      ${CMAKE_COMMAND} -E env NODE_PATH=${ODECOMPARE_NODE_MODULES})
  endif()
endfunction()
