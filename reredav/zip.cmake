# The zip writer of the Reredav (library qel_zip): archives imploded through our compression library.
add_library(qel_zip STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CZipException.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CZipFile.cpp)
target_include_directories(qel_zip PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qel_zip PUBLIC qel_afx qel_implode qel_options)
