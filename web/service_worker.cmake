# Writes the site's service worker (SITE_DIR/sw.js) from web/sw.js.in: its
# cache is named by a hash of every other file of the site, and it keeps all
# of them, so that each build that changes a byte of the site has a cache of
# its own.  Run by the site's build (web/site.cmake):
#
#   cmake -DSITE_DIR=... -DTEMPLATE=.../sw.js.in -P web/service_worker.cmake
file(GLOB_RECURSE site_files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(REMOVE_ITEM site_files sw.js)
list(SORT site_files)
set(hashes "")
set(quoted "'./'")
foreach(name IN LISTS site_files)
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 site_hash "${hashes}")
string(SUBSTRING ${site_hash} 0 16 SITE_VERSION)
set(SITE_FILES ${quoted})
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
