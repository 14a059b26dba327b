# Copies SOURCE to TARGET with every line ending in CR LF, the line end the program's own
# text files use. The sources are kept with plain LF so that editors and git never mix them.
#   cmake -DSOURCE=... -DTARGET=... [-DCONTACT=...] -P crlf.cmake
# "@VANTOREL_CONTACT@" in the text becomes the maker's contact address.
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(REPLACE "@VANTOREL_CONTACT@" "${CONTACT}" text "${text}")
get_filename_component(folder "${TARGET}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
# Written next to the target, then renamed, so a reader never sees half a file.
file(WRITE "${TARGET}.part" "${text}")
file(RENAME "${TARGET}.part" "${TARGET}")
