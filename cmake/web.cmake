# The web build. For now the headless driver under node: it reads and writes
# the real disk through node, and its output is flushed when it ends.

# The web has no IPAGothic of its own.
include(cmake/shipped_font.cmake)

target_link_options(yojishot-sim PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
