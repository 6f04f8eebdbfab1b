# Install rules for one of the project's programs and its manual pages:
#
#   odecompare_install_program(<target> <page> [<language> <translated page>]...)
#
# Pages are man(7) sources, relative to the calling CMakeLists.txt, their
# section the file name's extension: the first page goes to
# share/man/man<section>, a translation to share/man/<language>/man<section>.
# Each page's .TH line gets the release's date and version (the date and
# source fields, cmake/release.cmake), whatever its source says there; the
# page so made is in the build tree at the source's place.  Pages are
# installed compressed with gzip -9n, as Debian wants them, where gzip is
# found.  With testing on, every page also gets a lint test (mandoc and
# groff, those found).  On Windows only the program is installed, at the top
# of the zip beside its read-me.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)

find_program(ODECOMPARE_GZIP gzip)
find_program(ODECOMPARE_MANDOC mandoc)
find_program(ODECOMPARE_GROFF groff)

# Writes the page <source> to <made> with the release's date and version on
# its .TH line: .TH title section date source [manual].
function(odecompare_release_page source made)
  file(READ "${source}" text)
  if(NOT "\n${text}" MATCHES "\n(\\.TH [^\n]*)")
    message(FATAL_ERROR "${source}: no .TH line")
  endif()
  set(line "${CMAKE_MATCH_1}")
  set(argument "(\"[^\"]*\"|[^ \"]+)")
  if(NOT line MATCHES "^\\.TH +${argument} +${argument}( +${argument})?( +${argument})?( +(.*))?$")
    message(FATAL_ERROR "${source}: not a .TH line of its title and section: ${line}")
  endif()
  set(made_line ".TH ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${ODECOMPARE_RELEASE_DATE} \"${PROJECT_NAME} ${PROJECT_VERSION}\"")
  if(CMAKE_MATCH_8)
    string(APPEND made_line " ${CMAKE_MATCH_8}")
  endif()
  string(REPLACE "${line}" "${made_line}" text "${text}")
  get_filename_component(directory "${made}" DIRECTORY)
  file(MAKE_DIRECTORY "${directory}")
  file(WRITE "${made}" "${text}")
endfunction()

function(odecompare_install_program target page)
  if(WIN32)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(pages "" "${page}" ${ARGN})
  list(LENGTH pages count)
  math(EXPR odd "${count} % 2")
  if(odd)
    message(FATAL_ERROR "odecompare_install_program(${target}): a translated page without its language")
  endif()
  while(pages)
    list(POP_FRONT pages language source)
    get_filename_component(source "${source}" ABSOLUTE)
    get_filename_component(name "${source}" NAME)
    string(REGEX MATCH "[^.]+$" section "${name}")
    if(language)
      set(destination "${CMAKE_INSTALL_MANDIR}/${language}/man${section}")
    else()
      set(destination "${CMAKE_INSTALL_MANDIR}/man${section}")
    endif()

    # Made when the project is configured, so that installing needs no build
    # step of its own; an edited page configures the project again.
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    set(made "${PROJECT_BINARY_DIR}/${relative}")
    odecompare_release_page("${source}" "${made}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    if(ODECOMPARE_GZIP)
      execute_process(COMMAND "${ODECOMPARE_GZIP}" -9nc "${made}" OUTPUT_FILE "${made}.gz"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${made}")
      endif()
      install(FILES "${made}.gz" DESTINATION "${destination}")
    else()
      install(FILES "${made}" DESTINATION "${destination}")
    endif()

    if(ODECOMPARE_TESTS AND (ODECOMPARE_MANDOC OR ODECOMPARE_GROFF))
      if(language)
        set(test_name "manual_page_lint_${language}_${name}")
      else()
        set(test_name "manual_page_lint_${name}")
      endif()
      add_test(NAME "${test_name}"
        COMMAND "${CMAKE_COMMAND}" "-DPAGE=${made}" "-DMANDOC=${ODECOMPARE_MANDOC}" "-DGROFF=${ODECOMPARE_GROFF}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_manual_page.cmake")
      set_tests_properties("${test_name}" PROPERTIES LABELS manual)
    endif()
  endwhile()
endfunction()
