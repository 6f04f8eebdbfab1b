# Install rules for one of the project's programs and its manual pages:
#
#   odecompare_install_program(<target> <page> [<language> <translated page>]...)
#
# Pages are man(7) sources, relative to the calling CMakeLists.txt, their
# section the file name's extension: the first page goes to
# share/man/man<section>, a translation to share/man/<language>/man<section>.
# They are installed compressed with gzip -9n, as Debian wants them, where
# gzip is found.  With testing on, every page also gets a lint test (mandoc
# and groff, those found).  On Windows only the program is installed, at the
# top of the zip beside its read-me.
include_guard(GLOBAL)
include(GNUInstallDirs)

find_program(ODECOMPARE_GZIP gzip)
find_program(ODECOMPARE_MANDOC mandoc)
find_program(ODECOMPARE_GROFF groff)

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

    if(ODECOMPARE_GZIP)
      # Made when the project is configured, so that installing needs no build
      # step of its own; an edited page configures the project again.
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
      set(compressed "${PROJECT_BINARY_DIR}/${relative}.gz")
      get_filename_component(directory "${compressed}" DIRECTORY)
      file(MAKE_DIRECTORY "${directory}")
      execute_process(COMMAND "${ODECOMPARE_GZIP}" -9nc "${source}" OUTPUT_FILE "${compressed}"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${source}")
      endif()
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
      install(FILES "${compressed}" DESTINATION "${destination}")
    else()
      install(FILES "${source}" DESTINATION "${destination}")
    endif()

    if(ODECOMPARE_TESTS AND (ODECOMPARE_MANDOC OR ODECOMPARE_GROFF))
      if(language)
        set(test_name "manual_page_lint_${language}_${name}")
      else()
        set(test_name "manual_page_lint_${name}")
      endif()
      add_test(NAME "${test_name}"
        COMMAND "${CMAKE_COMMAND}" "-DPAGE=${source}" "-DMANDOC=${ODECOMPARE_MANDOC}" "-DGROFF=${ODECOMPARE_GROFF}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_manual_page.cmake")
      set_tests_properties("${test_name}" PROPERTIES LABELS manual)
    endif()
  endwhile()
endfunction()
