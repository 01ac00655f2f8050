# The Windows download: a zip of tictactoe.exe, README.txt and LICENSE.txt, the
# texts with the CRLF line ends Notepad wants, and a version resource in the .exe
# for Explorer to show.
enable_language(RC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tictactoe.rc.in tictactoe.rc @ONLY)
target_sources(tictactoe PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/tictactoe.rc)

# README.txt is written for Windows players: README.txt.in holds what only they
# need (starting the game, shortcuts, Ctrl-Z, setting a variable), and each of
# its "<<NAME>>" lines becomes the block of README.md between
# "<!-- README.txt: NAME -->" and "<!-- README.txt end -->", as plain text: a
# key, an option or a word backticked stands bare, as it is typed (quotes would
# be typed too), and the screen's own words, which hold spaces, in double
# quotes, so that they stand apart from the sentence around them; each table
# row "| a | b |" becomes "a" with "b" indented under it, the header row
# dropped; and a line longer than a console's 80 columns is broken at its last
# space that fits. A block missing from README.md stops the configure step.
file(READ ${PROJECT_SOURCE_DIR}/README.md markdown)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in README.txt.in @ONLY)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/README.txt.in readme)
string(REGEX MATCHALL "<<[^>\n]+>>" markers "${readme}")
foreach(marker IN LISTS markers)
  string(REGEX REPLACE "^<<(.*)>>$" "\\1" name "${marker}")
  set(begin "<!-- README.txt: ${name} -->\n")
  string(FIND "${markdown}" "${begin}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.md has no block '${begin}' for README.txt")
  endif()
  string(LENGTH "${begin}" skip)
  math(EXPR at "${at} + ${skip}")
  string(SUBSTRING "${markdown}" ${at} -1 block)
  string(FIND "${block}" "\n<!-- README.txt end -->" end)
  string(SUBSTRING "${block}" 0 ${end} block)
  string(REGEX REPLACE "`(-[^`\n]*)`" "\\1" block "${block}")
  string(REGEX REPLACE "`([^` \n]*)`" "\\1" block "${block}")
  string(REPLACE "`" "\"" block "${block}")
  string(REGEX REPLACE "\\|[^\n]*\\|\n\\|[-|]+\\|\n" "" block "${block}")
  string(REGEX REPLACE "\\| ([^|\n]*) \\| ([^\n]*) \\|" "  \\1\n      \\2" block "${block}")
  string(REPLACE "${marker}" "${block}" readme "${readme}")
endforeach()
set(fitted "")
while(NOT readme STREQUAL "")
  string(FIND "${readme}" "\n" end)
  string(SUBSTRING "${readme}" 0 ${end} line)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${readme}" ${end} -1 readme)
  string(REGEX MATCH "^( *- | +)" indent "${line}")
  string(REPLACE "-" " " indent "${indent}") # a list item's lines under its text
  string(LENGTH "${indent}" skip)
  string(LENGTH "${line}" length)
  while(length GREATER 80)
    string(SUBSTRING "${line}" 0 81 head)
    string(FIND "${head}" " " at REVERSE)
    if(at LESS_EQUAL skip)
      message(FATAL_ERROR "README.txt: a word too long for 80 columns in '${line}'")
    endif()
    string(SUBSTRING "${line}" 0 ${at} first)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${line}" ${at} -1 line)
    string(APPEND fitted "${first}\n")
    set(line "${indent}${line}")
    string(LENGTH "${line}" length)
  endwhile()
  string(APPEND fitted "${line}\n")
endwhile()
string(REPLACE "\n" "\r\n" readme "${fitted}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/README.txt "${readme}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REPLACE "\n" "\r\n" license "${license}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt "${license}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
        DESTINATION .)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md
                                                               ${PROJECT_SOURCE_DIR}/LICENSE)
install(TARGETS tictactoe RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP)
