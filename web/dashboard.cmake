# The publisher's dashboard, built into bookar-collector: the page, its script
# and styles from web/, and the charting library that
# scripts/install-web-deps.sh installs into web/node_modules from
# web/package-lock.json. The build runs that script itself when the library
# is missing or older than the lock, so a fresh checkout builds as it is.
set(dashboard_web ${CMAKE_SOURCE_DIR}/web)
set(dashboard_installed ${dashboard_web}/node_modules/.installed)
add_custom_command(OUTPUT ${dashboard_installed}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/install-web-deps.sh
    DEPENDS ${dashboard_web}/package.json ${dashboard_web}/package-lock.json
    COMMENT "Installing the dashboard's charting library"
    VERBATIM)

# NAME=FILE, served as /NAME.
set(dashboard_files
    index.html=${dashboard_web}/index.html
    sign-in.html=${dashboard_web}/sign-in.html
    dashboard.js=${dashboard_web}/dashboard.js
    dashboard.css=${dashboard_web}/dashboard.css
    chart.umd.min.js=${dashboard_web}/node_modules/chart.js/dist/chart.umd.min.js)
set(dashboard_sources)
foreach(entry ${dashboard_files})
    string(REGEX REPLACE "^[^=]*=" "" source ${entry})
    if(NOT source MATCHES "/node_modules/")
        list(APPEND dashboard_sources ${source})
    endif()
endforeach()
string(REPLACE ";" "|" dashboard_file_list "${dashboard_files}")
set(dashboard_generated ${CMAKE_BINARY_DIR}/generated/dashboard_files.cpp)
add_custom_command(OUTPUT ${dashboard_generated}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${dashboard_generated} -DFILES=${dashboard_file_list}
            -P ${dashboard_web}/embed_files.cmake
    DEPENDS ${dashboard_web}/embed_files.cmake ${dashboard_installed} ${dashboard_sources}
    COMMENT "Building the dashboard's files into the collector"
    VERBATIM)
target_sources(bookar_collector_server PRIVATE ${dashboard_generated})
