# A test that a committed generated file is what its generator writes now:
#
#   cmake -DGENERATOR=<python3;script.py> -DCOMMITTED=<file> -P check_generated_file.cmake
#
# The generator writes the file's whole text to standard output.
execute_process(COMMAND ${GENERATOR} OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
file(READ "${COMMITTED}" committed)
if(NOT generated STREQUAL committed)
  list(GET GENERATOR -1 script)
  message(FATAL_ERROR "${COMMITTED} is not what ${script} writes: run it again")
endif()
