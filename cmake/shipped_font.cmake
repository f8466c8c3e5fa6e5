# The game finds its face in data/ beside its pictures, on a system without
# IPAGothic of its own.
set(SHIPPED_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
add_custom_command(
  OUTPUT ${DATA_DIR}/ipag.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${SHIPPED_FONT} ${DATA_DIR}/ipag.ttf
  DEPENDS ${SHIPPED_FONT}
  COMMENT "Copying the game's face into data/")
add_custom_target(shipped_font ALL DEPENDS ${DATA_DIR}/ipag.ttf)
add_dependencies(assets shipped_font)
