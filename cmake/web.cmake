# The web build: the game as a page's script with its data package, and the
# headless driver under node.

# The web has no IPAGothic of its own.
include(cmake/shipped_font.cmake)

# The driver reads and writes the real disk through node, and its output is
# flushed when it ends. Its runs are short: the link's optimising pass over
# the whole program is a light one (-O1 saves 20 s of the build).
target_link_options(yojishot-sim PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -O1)

# The game keeps its own loop: Asyncify lets it wait for the next frame and
# for the browser's storage, handing control back to the browser meanwhile.
# Its data travels as one package, unpacked where an installed game keeps it;
# the saves live in memory over IndexedDB (IDBFS), mounted by the page.
# SDL's audio needs these two of Emscripten's library functions; a list in a
# file keeps their $ away from the shell.
set(WEB_LIBRARY_FUNCS ${CMAKE_BINARY_DIR}/web_library_funcs.json)
file(WRITE ${WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(yojishot PRIVATE
  -sSINGLE_FILE=0 -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain']
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_LIBRARY_FUNCS}
  -lidbfs.js
  --preload-file ${DATA_DIR}@/yojishot/share/yojishot/data)
set_property(TARGET yojishot APPEND PROPERTY LINK_DEPENDS ${DATA_DIR}/ipag.ttf)
