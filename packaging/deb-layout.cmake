# Run by CPack in its staging tree before each package is made. The Debian
# package follows the distribution's layout for games: the program in
# /usr/games, the manual page gzipped, and the licence as a machine-readable
# copyright file beside a gzipped changelog. Other packages keep the install
# tree as it is.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")

file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/tictactoe" "${usr}/games/tictactoe")
file(REMOVE_RECURSE "${usr}/bin")
# Stripped as Debian's own packages are: the compiler's notes go too.
execute_process(COMMAND "${CPACK_TICTACTOE_STRIP}" --remove-section=.comment
                        "${usr}/games/tictactoe" COMMAND_ERROR_IS_FATAL ANY)

# gzip -9n: best compression, and no name or time stamp, so the package is reproducible.
function(gzip_in_place file)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

gzip_in_place("${usr}/share/man/man6/tictactoe.6")

# The copyright file in Debian's machine-readable format: the holder from
# LICENSE's copyright line, and LICENSE's text as the Expat licence, each line
# behind one space and blank lines as " .".
string(REGEX REPLACE "^Copyright \\(c\\) " "" holder "${CPACK_TICTACTOE_COPYRIGHT}")
file(READ "${CPACK_TICTACTOE_LICENSE}" license)
string(FIND "${license}" "Permission" text_start)
string(SUBSTRING "${license}" ${text_start} -1 text)
string(STRIP "${text}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
file(REMOVE "${doc}/LICENSE")
file(WRITE "${doc}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}

Files: *
Copyright: ${holder}
License: Expat

License: Expat
 ${text}
")

file(COPY "${CPACK_TICTACTOE_PACKAGING}/changelog" DESTINATION "${doc}")
gzip_in_place("${doc}/changelog")
