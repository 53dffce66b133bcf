# The collector's server overrides protected parts of cpp-httplib (the
# server's loop over a connection, its task queue, its stream: see
# server/collector/bounded_server.cpp and connection_threads.cpp), which
# change from one release to the next. The build takes only the release they
# are written for.
#
# Included after pkg_check_modules(HTTPLIB ...), it checks the library
# pkg-config found and its header. Run as a script, it checks the header
# given: cmake -DBOOKAR_HTTPLIB_HEADER=PATH -P cpp_httplib_version.cmake
set(BOOKAR_HTTPLIB_VERSION 0.11.4)

function(bookar_require_httplib found where)
  if(NOT found STREQUAL BOOKAR_HTTPLIB_VERSION)
    message(FATAL_ERROR
      "cpp-httplib ${BOOKAR_HTTPLIB_VERSION} is needed, but ${where} is version ${found}. The collector "
      "overrides protected parts of that release (server/collector/bounded_server.cpp and "
      "connection_threads.cpp): install cpp-httplib ${BOOKAR_HTTPLIB_VERSION} (Debian 12's libcpp-httplib-dev), "
      "or port those files to the new release and change the version in server/cpp_httplib_version.cmake.")
  endif()
endfunction()

function(bookar_require_httplib_header header)
  set(found "unknown (no CPPHTTPLIB_VERSION in it)")
  if(NOT EXISTS "${header}")
    set(found "unknown (the file is missing)")
  else()
    file(STRINGS "${header}" define REGEX "^#define CPPHTTPLIB_VERSION \"[^\"]*\"")
    if(define MATCHES "\"([^\"]*)\"")
      set(found "${CMAKE_MATCH_1}")
    endif()
  endif()
  bookar_require_httplib("${found}" "the header ${header}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  bookar_require_httplib_header("${BOOKAR_HTTPLIB_HEADER}")
else()
  bookar_require_httplib("${HTTPLIB_VERSION}" "the library pkg-config finds (cpp-httplib.pc)")
  find_file(BOOKAR_HTTPLIB_HEADER httplib.h HINTS ${HTTPLIB_INCLUDE_DIRS} NO_CACHE REQUIRED)
  bookar_require_httplib_header("${BOOKAR_HTTPLIB_HEADER}")
endif()
