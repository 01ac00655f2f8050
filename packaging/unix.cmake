# Installing on Unix, and the Debian package made from the install.
include(GNUInstallDirs)
install(TARGETS tictactoe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/tictactoe.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "tictactoe maintainers <maintainers@tictactoe.invalid>")
set(CPACK_PACKAGE_DESCRIPTION
    "A console game of noughts and crosses (tic-tac-toe) for two people who share\n\
one keyboard, or for one person against the computer at three levels (easy,\n\
medium, and hard, which never loses), one game or several in a row. Players\n\
take turns typing the number of a free box; on the screen the grid is drawn\n\
again before every move, and the game names the winner or declares a draw.\n\
For a screen reader or a braille display, --accessible plays in plain lines\n\
of at most 40 characters instead, each move said once in words.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Debian package moves to the distribution's layout for games in its staging tree.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-layout.cmake)
set(CPACK_TICTACTOE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_TICTACTOE_COPYRIGHT "${TICTACTOE_COPYRIGHT}")
set(CPACK_TICTACTOE_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_TICTACTOE_STRIP ${CMAKE_STRIP})
