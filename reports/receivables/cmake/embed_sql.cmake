# Writes a C++ source that holds every query text of the report as a raw string literal.
# Run with -DOUTPUT=<file.cpp> -DSOURCES=<a.sql|b.sql|...>; each text is named after its
# file (Q_Relatorio.sql -> "Q_Relatorio").
#
# Pieces shared by several texts are written once in sql/pecas/<name>.sql; a text takes one
# with a line "-- @peca <name>", which is replaced by the piece's lines, each indented as
# the directive line. The embedded texts are whole: the queries never see a directive.
string(REPLACE "|" ";" SOURCES "${SOURCES}")

function(compor_pecas var pecas_dir)
  set(text "${${var}}")
  string(REGEX MATCH "\n( *)-- @peca ([A-Za-z_0-9]+)" directive "${text}")
  while(NOT directive STREQUAL "")
    set(indent "${CMAKE_MATCH_1}")
    set(piece_name "${CMAKE_MATCH_2}")
    set(piece_file "${pecas_dir}/${piece_name}.sql")
    if(NOT EXISTS "${piece_file}")
      message(FATAL_ERROR "unknown SQL piece ${piece_name} (${piece_file})")
    endif()
    file(READ "${piece_file}" piece)
    string(REGEX REPLACE "\n$" "" piece "${piece}")
    # Indent every non-empty line as the directive stands.
    string(REGEX REPLACE "\n([^\n])" "\n${indent}\\1" piece "${piece}")
    string(REPLACE "${directive}" "\n${indent}${piece}" text "${text}")
    string(REGEX MATCH "\n( *)-- @peca ([A-Za-z_0-9]+)" directive "${text}")
  endwhile()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

set(delimiter "velto_sql")
set(body "")
foreach(source ${SOURCES})
  get_filename_component(name ${source} NAME_WE)
  file(READ ${source} text)
  get_filename_component(source_dir ${source} DIRECTORY)
  compor_pecas(text "${source_dir}/pecas")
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
