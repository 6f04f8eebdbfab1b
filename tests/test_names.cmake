# Checks that every CTest name reads well and is the same on every build:
#   cmake -DCTEST=<ctest> -DBUILD=<build directory> -P test_names.cmake
# A parameterized GoogleTest case without a name of its own shows up either
# with its parameter's bytes ("48-byte object <10-0D ...>", which hold
# addresses and so change from build to build) or as a bare index ("/0").
if(NOT CTEST OR NOT BUILD)
  message(FATAL_ERROR "usage: cmake -DCTEST=<ctest> -DBUILD=<build directory> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
execute_process(COMMAND "${CTEST}" -N --test-dir "${BUILD}"
                RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (status ${status}):\n${errors}")
endif()

string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" lines "${listing}")
set(bad)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  if(name MATCHES "#|GetParam|object <" OR name MATCHES "/[0-9]+$")
    list(APPEND bad "${name}")
  endif()
endforeach()
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N in ${BUILD} lists no test")
endif()
if(bad)
  list(JOIN bad "\n  " bad)
  message(FATAL_ERROR "test names without a name of their own (give the INSTANTIATE_TEST_SUITE_P a name generator):\n  ${bad}")
endif()
message(STATUS "${count} test names, each readable")
