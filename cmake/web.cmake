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
  --js-library ${web_library})
set_property(TARGET odecompare APPEND PROPERTY LINK_DEPENDS ${web_library})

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
configure_file(${PROJECT_SOURCE_DIR}/web/node_host.js ${CMAKE_CURRENT_BINARY_DIR}/odecompare COPYONLY)
