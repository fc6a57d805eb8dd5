# Writes a C++ source that holds every query text of the report as a raw string literal.
# Run with -DOUTPUT=<file.cpp> -DSOURCES=<a.sql|b.sql|...>; each text is named after its
# file (Q_Relatorio.sql -> "Q_Relatorio").
string(REPLACE "|" ";" SOURCES "${SOURCES}")
set(delimiter "velto_sql")
set(body "")
foreach(source ${SOURCES})
  get_filename_component(name ${source} NAME_WE)
  file(READ ${source} text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${source} holds the raw string delimiter )${delimiter}\"")
  endif()
  # The files end with a line break; the query texts do not.
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(APPEND body "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()
set(content "// Generated from reports/receivables/sql/*.sql by embed_sql.cmake; do not edit.
#include <map>
#include <string>

namespace textos_sql {

const std::map<std::string, std::string>& textosSqlEmbutidos()
{
    static const std::map<std::string, std::string> textos = {
${body}    };
    return textos;
}

}  // namespace textos_sql
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
