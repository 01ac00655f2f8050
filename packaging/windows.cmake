# The Windows download: a zip of tictactoe.exe, README.txt and LICENSE.txt, the
# texts with the CRLF line ends Notepad wants, and a version resource in the .exe
# for Explorer to show.
enable_language(RC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tictactoe.rc.in tictactoe.rc @ONLY)
target_sources(tictactoe PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tictactoe.rc)

foreach(text README.md LICENSE)
  file(READ ${PROJECT_SOURCE_DIR}/${text} content)
  string(REPLACE "\n" "\r\n" content "${content}")
  get_filename_component(name ${text} NAME_WE)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt "${content}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
endforeach()
install(TARGETS tictactoe RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP)
