# cmake -DOUTPUT=FILE.cpp -DFILES="NAME=PATH|NAME=PATH..." -P embed_files.cmake
# Writes the definition of dashboardFiles() (server/collector/dashboard_files.h):
# each file's bytes as a string literal, its content type by its extension.
string(REPLACE "|" ";" entries "${FILES}")
set(definitions "")
set(list "")
set(index 0)
foreach(entry ${entries})
    string(REGEX MATCH "^[^=]*" name "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "the dashboard file ${path} is missing (scripts/install-web-deps.sh installs the library)")
    endif()
    if(name MATCHES "\\.html$")
        set(type "text/html; charset=utf-8")
    elseif(name MATCHES "\\.js$")
        set(type "text/javascript; charset=utf-8")
    elseif(name MATCHES "\\.css$")
        set(type "text/css; charset=utf-8")
    else()
        message(FATAL_ERROR "no content type for ${name}")
    endif()
    file(READ "${path}" bytes HEX)
    file(SIZE "${path}" size)
    # Every byte escaped, so no text of the file can end the literal; 32 bytes a line.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${bytes}")
    string(REPEAT "\\\\x.." 32 line)
    string(REGEX REPLACE "(${line})" "\\1\"\n\"" escaped "${escaped}")
    string(APPEND definitions "constexpr char file${index}[] =\n\"${escaped}\";\n")
    string(APPEND list "    {\"${name}\", \"${type}\", {file${index}, ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by web/embed_files.cmake; do not edit.
#include \"server/collector/dashboard_files.h\"

namespace bookar::collector {

namespace {

${definitions}
constexpr DashboardFile files[] = {
${list}};

}  // namespace

std::span<const DashboardFile> dashboardFiles() { return files; }

}  // namespace bookar::collector
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
