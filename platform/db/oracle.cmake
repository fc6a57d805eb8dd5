# Oracle dialect: translator, built-ins, error texts. Included by this folder's CMakeLists.
set(VELTO_DIALECT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/oracle_dialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle_builtins.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle_format.cpp
)
target_sources(velto_bde PRIVATE ${VELTO_DIALECT_SOURCES})

# The dialect's own tests run on raw in-memory SQLite connections, without the engine.
add_executable(velto_dialect_tests
    ${VELTO_DIALECT_SOURCES}
    ${CMAKE_CURRENT_LIST_DIR}/tests/oracle_translate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/oracle_format_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/oracle_script_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/oracle_translate_server_test.cpp
)
target_include_directories(velto_dialect_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(velto_dialect_tests PRIVATE
    VELTO_DIALECT_SQL_DIR="${CMAKE_CURRENT_LIST_DIR}/tests/sql")
target_link_libraries(velto_dialect_tests PRIVATE SQLite::SQLite3 GTest::gtest GTest::gtest_main)
gtest_discover_tests(velto_dialect_tests DISCOVERY_MODE PRE_TEST)
