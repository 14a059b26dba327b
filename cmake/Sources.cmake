# Sources are found by folder, listed from the bottom layer to the top, so each subsystem adds
# files without touching a shared list:
#   <subsystem>/*.cpp      -> vantorel_core (must not use Qt)
#   <subsystem>/ui/*.cpp   -> vantorel_ui (Qt widgets, windows, adapters)
#   gdiplus/*.cpp          -> vantorel_gdiplus (no Qt)
#   <subsystem>/draw/*.cpp -> vantorel_draw: drawers over the canvas interface and the
#                             anti-aliased layer (no Qt), between the core and the windows
#
# The layers, bottom up, as folder:layer pairs: a folder includes only its own layer or lower
# ones. The include check (tools/check_layers.py) takes them from here, and a test holds the
# README's table to them.
set(VANTOREL_LAYERS platform:0 tracks:1 gdiplus:1 state:1 mapview:2 online:2 windows:3 uninstall:3 app:4)
set(VANTOREL_SUBSYSTEMS)
foreach(pair ${VANTOREL_LAYERS})
  string(REGEX REPLACE ":.*" "" dir "${pair}")
  if(NOT dir STREQUAL "gdiplus")  # a library of its own
    list(APPEND VANTOREL_SUBSYSTEMS ${dir})
  endif()
endforeach()

function(vantorel_glob out kind)
  set(result)
  if(kind STREQUAL "CORE")
    foreach(dir ${VANTOREL_SUBSYSTEMS})
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
      list(APPEND result ${found})
    endforeach()
  elseif(kind STREQUAL "UI")
    foreach(dir ${VANTOREL_SUBSYSTEMS} gdiplus)
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/ui/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/ui/*.h")
      list(APPEND result ${found})
    endforeach()
    # The program's entry is its own executable's only source.
    list(REMOVE_ITEM result "${CMAKE_SOURCE_DIR}/app/ui/main.cpp")
  elseif(kind STREQUAL "DRAW")
    foreach(dir ${VANTOREL_SUBSYSTEMS})
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/draw/*.cpp")
      list(APPEND result ${found})
    endforeach()
  elseif(kind STREQUAL "GDIPLUS")
    file(GLOB result CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/gdiplus/*.cpp")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
