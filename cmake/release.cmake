# The release that this source tree makes: the version is project()'s, the
# date that of the latest debian/changelog entry, which is also what
# dpkg-buildpackage exports as SOURCE_DATE_EPOCH.  The manual pages carry
# both.  Sets ODECOMPARE_RELEASE_DATE (YYYY-MM-DD) and ODECOMPARE_RELEASE_EPOCH
# (its moment in seconds since 1970, UTC: the Windows zip's entries are dated
# with it).
#
# Where SOURCE_DATE_EPOCH is set, the date is that moment's, in UTC, as the
# reproducible-builds convention asks; otherwise it is the changelog entry's
# date as written, and the epoch that of its signature line.  A changelog whose latest entry is for another version
# than project()'s stops the configuration: the two are kept as one.
include_guard(GLOBAL)

set(changelog "${PROJECT_SOURCE_DIR}/debian/changelog")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
file(STRINGS "${changelog}" changelog_head LIMIT_COUNT 1)
file(STRINGS "${changelog}" changelog_signature REGEX "^ -- " LIMIT_COUNT 1)

# "odecompare (1.0.0-1) unstable; urgency=medium": [epoch:]upstream-revision.
if(NOT changelog_head MATCHES "^${PROJECT_NAME} \\(([0-9]+:)?([^)]+)-[^-)]+\\) ")
  message(FATAL_ERROR "${changelog}: the first line is not a changelog entry of ${PROJECT_NAME}: ${changelog_head}")
endif()
if(NOT CMAKE_MATCH_2 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${changelog}: the latest entry is for ${CMAKE_MATCH_2}, project() says ${PROJECT_VERSION}: "
                      "make them one (a new version gets an entry of its own: dch -v <version>-1)")
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP ODECOMPARE_RELEASE_DATE "%Y-%m-%d" UTC)
  set(ODECOMPARE_RELEASE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  # " -- Name <address>  Tue, 22 Dec 2026 12:00:00 +0000"
  if(NOT changelog_signature MATCHES "  ([A-Z][a-z][a-z], +)?([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "${changelog}: no date in the latest entry's signature line: ${changelog_signature}")
  endif()
  set(day "${CMAKE_MATCH_2}")
  set(year "${CMAKE_MATCH_4}")
  set(month_name "${CMAKE_MATCH_3}")
  if(NOT changelog_signature MATCHES " ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "${changelog}: no time and zone in the latest entry's signature line: ${changelog_signature}")
  endif()
  # The moment in UTC: the time less the zone's offset east of Greenwich.
  math(EXPR seconds "(${CMAKE_MATCH_1} * 60 + ${CMAKE_MATCH_2}) * 60 + ${CMAKE_MATCH_3}")
  math(EXPR offset "(${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}) * 60")
  if(CMAKE_MATCH_4 STREQUAL "+")
    math(EXPR seconds "${seconds} - ${offset}")
  else()
    math(EXPR seconds "${seconds} + ${offset}")
  endif()
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${month_name}" month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: no month ${month_name} in the signature line: ${changelog_signature}")
  endif()
  math(EXPR month "${month} + 1")
  # Days from 1970-01-01 to the date (the proleptic Gregorian calendar, its
  # years counted from March, so that a leap day comes last).
  if(month GREATER 2)
    set(march_year ${year})
    math(EXPR march_month "${month} - 3")
  else()
    math(EXPR march_year "${year} - 1")
    math(EXPR march_month "${month} + 9")
  endif()
  math(EXPR days "${march_year} * 365 + ${march_year} / 4 - ${march_year} / 100 + ${march_year} / 400
                  + (153 * ${march_month} + 2) / 5 + ${day} - 1 - 719468")
  math(EXPR ODECOMPARE_RELEASE_EPOCH "${days} * 86400 + ${seconds}")
  if(month LESS 10)
    string(PREPEND month 0)
  endif()
  string(LENGTH "${day}" digits)
  if(digits EQUAL 1)
    string(PREPEND day 0)
  endif()
  set(ODECOMPARE_RELEASE_DATE "${year}-${month}-${day}")
endif()
