# Mail: the MIME message builder and the SMTP client of the Reredav (library qel_mail).
add_library(qel_mail STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CAppOctetStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CBase64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMailDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMailException.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CMailMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSMTP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSMTPDotStuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSMTPException.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSMTPReplyReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSMTPSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CTextPlain.cpp)
target_include_directories(qel_mail PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(qel_mail PUBLIC qel_afx qel_afxsock qel_options)
