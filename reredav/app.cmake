# The Reredav program (reredav.exe) in reredav/app.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/app ${CMAKE_CURRENT_BINARY_DIR}/app)
