# Oracle dialect: translator, built-ins, error texts. Included by this folder's CMakeLists.
target_sources(velto_bde PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oracle_dialect.cpp)
