# Mail: the MIME message builder and the SMTP client of the Reredav (library qel_mail).
add_library(qel_mail STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CSMTPReplyReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSMTPDotStuffer.cpp)
target_include_directories(qel_mail PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qel_mail PUBLIC qel_afxsock qel_options)
