# Run by CPack once the installed files are in its staging folder, before it
# packs them: the files laid out as Debian wants them.
#   - the programs go to /usr/games, where Debian keeps games (the game
#     finds its data from there as from bin/: ../share/yojishot), without
#     the compiler's notes that stripping leaves;
#   - the licence becomes the machine-readable copyright file, made from
#     copyright.in with the text of LICENSE; it also holds the notice of the
#     rendered tunes, in place of COPYING.music and GPL-2;
#   - dist/debian/changelog becomes changelog.Debian.gz;
#   - the manual page is compressed.
# Other generators (a plain archive) keep the files as `cmake --install`
# puts them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(source "${CPACK_YOJISHOT_SOURCE_DIR}")

# gzip -9n: the best compression, and no name or time in the header, so the
# same file always packs to the same bytes.
function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endfunction()

file(GLOB programs "${root}/bin/*")
file(MAKE_DIRECTORY "${root}/games")
foreach(program ${programs})
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${root}/games/${name}")
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${root}/games/${name}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${name}")
  endif()
endforeach()
file(REMOVE_RECURSE "${root}/bin")

# The licence's permission and warranty paragraphs, each line indented by one
# space and each blank line a lone " .", as the copyright format writes a
# long text.
file(READ "${source}/LICENSE" licence)
string(FIND "${licence}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence's permission notice")
endif()
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
file(READ "${source}/dist/debian/copyright.in" copyright)
string(REPLACE "@LICENSE_TEXT@" "${licence}" copyright "${copyright}")
file(REMOVE "${doc}/LICENSE")
# The notice of the rendered tunes and their GPL-2 are in the copyright file
# too, which names Debian's own copy of that licence.
file(REMOVE "${doc}/COPYING.music" "${doc}/GPL-2")
file(WRITE "${doc}/copyright" "${copyright}")

file(COPY_FILE "${source}/dist/debian/changelog" "${doc}/changelog.Debian")
compress("${doc}/changelog.Debian")

file(GLOB pages "${root}/share/man/man*/*.[1-9]")
foreach(page ${pages})
  compress("${page}")
endforeach()

# Documents are read by everyone and changed by no one, whatever the umask
# of the one who packs.
file(GLOB_RECURSE documents "${doc}/*" "${root}/share/man/*")
file(CHMOD ${documents} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
