# Checks one manual page for errors, with each checker given:
#   cmake -DPAGE=<page> [-DMANDOC=<mandoc>] [-DGROFF=<groff>] -P check_manual_page.cmake
# mandoc at its warning level, and groff with all its warnings (-ww), the
# way man-db formats a page (tbl, UTF-8 input and output).  Any message fails:
# the pages are kept clean.
if(NOT PAGE)
  message(FATAL_ERROR "usage: cmake -DPAGE=<page> [-DMANDOC=<mandoc>] [-DGROFF=<groff>] -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set(checks)
if(MANDOC)
  execute_process(COMMAND "${MANDOC}" -T lint -W warning "${PAGE}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR output)
    message(FATAL_ERROR "mandoc -T lint ${PAGE} (status ${status}):\n${output}")
  endif()
  list(APPEND checks mandoc)
endif()
if(GROFF)
  execute_process(COMMAND "${GROFF}" -man -t -K utf8 -T utf8 -ww -z "${PAGE}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR output)
    message(FATAL_ERROR "groff -ww -z ${PAGE} (status ${status}):\n${output}")
  endif()
  list(APPEND checks groff)
endif()
if(NOT checks)
  message(FATAL_ERROR "no checker given for ${PAGE}")
endif()
list(JOIN checks " and " checkers)
message(STATUS "${PAGE}: clean for ${checkers}")
