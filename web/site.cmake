# The page's static site and the module's command-line host, in the web
# build (platform/web/platform.cmake):
#
#   emcmake cmake -S . -B build-web && cmake --build build-web -j4
#
# gives the module (odecompare.js and odecompare.wasm), the command-line host
# that runs it under node as a command (build-web/odecompare), and, once
# `npm ci` has run in web/, the page's static site (build-web/site/).
include_guard(GLOBAL)

# The command-line host, beside the module (copied when it is configured: a
# build rule for a file named like the target would be taken for the target).
configure_file(${PROJECT_SOURCE_DIR}/web/node_host.cjs ${CMAKE_CURRENT_BINARY_DIR}/odecompare COPYONLY)

# The page's static site: our page, xterm and uPlot from web/node_modules
# (installed by `npm ci` in web/, as web/package-lock.json pins them) with
# their licences, the module, the icons (web/make_icons.py) and, last, the
# service worker, whose cache is named by the other files' hash
# (web/service_worker.cmake).  Any static server can serve the folder.
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(site_dir ${CMAKE_CURRENT_BINARY_DIR}/site)
set(site_sources
  ${web_dir}/index.html ${web_dir}/style.css ${web_dir}/manifest.webmanifest
  ${web_dir}/page.js ${web_dir}/worker.js ${web_dir}/texts.js ${web_dir}/line_editor.js
  ${web_dir}/answers.js ${web_dir}/real80.js ${web_dir}/exact.js ${web_dir}/last_table.js
  ${web_dir}/plot.js ${web_dir}/table_reader.js ${web_dir}/terminal_output.js ${web_dir}/transcript.js
  ${web_dir}/decimal_text.js ${web_dir}/orders.js ${web_dir}/orders_view.js ${web_dir}/error_plot.js
  ${web_dir}/study_run.js ${web_dir}/problem_link.js ${web_dir}/table_csv.js)
set(site_tools ${web_dir}/make_icons.py ${web_dir}/service_worker.cmake ${web_dir}/sw.js.in)
set(npm_dir ${web_dir}/node_modules)
set(site_packages
  ${npm_dir}/@xterm/xterm/lib/xterm.mjs ${npm_dir}/@xterm/xterm/css/xterm.css
  ${npm_dir}/@xterm/addon-fit/lib/addon-fit.mjs
  ${npm_dir}/uplot/dist/uPlot.iife.min.js ${npm_dir}/uplot/dist/uPlot.min.css)
find_package(Python3 REQUIRED COMPONENTS Interpreter)  # emscripten's own needs it too
if(EXISTS ${npm_dir}/@xterm/xterm/package.json AND EXISTS ${npm_dir}/uplot/package.json)
  add_custom_command(OUTPUT ${site_dir}/index.html ${site_dir}/sw.js
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${site_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site_dir}/licences
    COMMAND ${CMAKE_COMMAND} -E copy ${site_sources} ${site_packages} $<TARGET_FILE:odecompare>
            $<TARGET_FILE_DIR:odecompare>/odecompare.wasm ${site_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/@xterm/xterm/LICENSE ${site_dir}/licences/xterm.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/@xterm/addon-fit/LICENSE ${site_dir}/licences/xterm-addon-fit.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${npm_dir}/uplot/LICENSE ${site_dir}/licences/uplot.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${site_dir}/licences/odecompare.txt
    COMMAND ${Python3_EXECUTABLE} ${web_dir}/make_icons.py ${site_dir}
    COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${site_dir} -DTEMPLATE=${web_dir}/sw.js.in -P ${web_dir}/service_worker.cmake
    DEPENDS odecompare ${site_sources} ${site_tools} ${site_packages}
    COMMENT "The page's site build-web/site/")
  add_custom_target(site ALL DEPENDS ${site_dir}/index.html)
else()
  message(STATUS "odecompare: no site without web/node_modules: run `npm ci` in web/, then configure again")
endif()
