# The web build, with Debian's emscripten (package emscripten):
#
#   emcmake cmake -S . -B build-web && cmake --build build-web -j4
#
# gives the module (odecompare.js and odecompare.wasm), the command-line host
# that runs it under node as a command (build-web/odecompare), and, once
# `npm ci` has run in web/, the page's static site (build-web/site/).
include_guard(GLOBAL)

# The module is made by a factory function, started by its host (the page's
# Web Worker or the command-line host), which passes the host functions of
# console/platform_web.js.  A read or write that waits for the host unwinds
# the module's stack and resumes it later (Asyncify); only those two host
# calls can.  The offset converter gives __builtin_return_address the
# position of a call in the module's code: the report's address.
set(web_library ${PROJECT_SOURCE_DIR}/console/platform_web.js)
target_link_options(odecompare PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createOdecompare
  -sENVIRONMENT=worker,node
  -sINVOKE_RUN=0 -sEXPORTED_FUNCTIONS=_main
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['odecompare_host_read','odecompare_host_write']"
  -sUSE_OFFSET_CONVERTER=1
  -sFILESYSTEM=0
  -flto -mbulk-memory
  "-sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=0"
  --js-library ${web_library})
set_property(TARGET odecompare APPEND PROPERTY LINK_DEPENDS ${web_library})

# The program's files are optimized together (link-time optimization): the
# march, the table and the run-time's writes inline into each other, which
# makes the module about a tenth faster.  Copies of a length known only at
# run time are the engine's own (bulk memory: node 12.5 and later, Chromium
# 75 and later), not the C library's loop, which copies byte by byte where
# source and destination are aligned differently, as the table's pieces are.
# The optimizer after the link (wasm-opt) keeps a function with a single
# caller that the compiler kept out of line (the march's step: see
# solution/march.cpp), instead of inlining it.
foreach(target odecompare program_logic console_core console_platform text_to_oem)
  target_compile_options(${target} PRIVATE -flto -mbulk-memory)
endforeach()

# Debian's emscripten runs its JavaScript tools with node, which finds
# Debian's own JavaScript libraries (acorn) only through NODE_PATH when it is
# not Debian's node.
find_path(ODECOMPARE_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(ODECOMPARE_NODE_MODULES)
  set_property(TARGET odecompare PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ODECOMPARE_NODE_MODULES})
endif()

# The command-line host, beside the module (copied when it is configured: a
# build rule for a file named like the target would be taken for the target).
configure_file(${PROJECT_SOURCE_DIR}/web/node_host.cjs ${CMAKE_CURRENT_BINARY_DIR}/odecompare COPYONLY)

# The page's static site: our page, xterm and uPlot from web/node_modules
# (installed by `npm ci` in web/, as web/package-lock.json pins them) with
# their licences, and the module.  Any static server can serve the folder.
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(site_dir ${CMAKE_CURRENT_BINARY_DIR}/site)
set(site_sources
  ${web_dir}/index.html ${web_dir}/style.css ${web_dir}/page.js ${web_dir}/worker.js
  ${web_dir}/plot.js ${web_dir}/table_reader.js ${web_dir}/transcript.js)
set(npm_dir ${web_dir}/node_modules)
set(site_packages
  ${npm_dir}/@xterm/xterm/lib/xterm.mjs ${npm_dir}/@xterm/xterm/css/xterm.css
  ${npm_dir}/@xterm/addon-fit/lib/addon-fit.mjs
  ${npm_dir}/uplot/dist/uPlot.iife.min.js ${npm_dir}/uplot/dist/uPlot.min.css)
if(EXISTS ${npm_dir}/@xterm/xterm/package.json AND EXISTS ${npm_dir}/uplot/package.json)
  add_custom_command(OUTPUT ${site_dir}/index.html
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site_dir}/licences
    COMMAND ${CMAKE_COMMAND} -E copy ${site_sources} ${site_packages} $<TARGET_FILE:odecompare>
            $<TARGET_FILE_DIR:odecompare>/odecompare.wasm ${site_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/@xterm/xterm/LICENSE ${site_dir}/licences/xterm.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/@xterm/addon-fit/LICENSE ${site_dir}/licences/xterm-addon-fit.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/uplot/LICENSE ${site_dir}/licences/uplot.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${site_dir}/licences/odecompare.txt
    DEPENDS odecompare ${site_sources} ${site_packages}
    COMMENT "The page's site build-web/site/")
  add_custom_target(site ALL DEPENDS ${site_dir}/index.html)
else()
  message(STATUS "odecompare: no site without web/node_modules: run `npm ci` in web/, then configure again")
endif()
