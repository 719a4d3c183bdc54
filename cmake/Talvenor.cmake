# Helpers shared by the CMakeLists of this project.

# The folders that hold Qt code; their tests carry the label qt.
set(TALVENOR_QT_FOLDERS art chrome print registru windows)
# Those among them that need Qt's widgets or printing: they join the build only when the Qt
# parts are built. The register (Qt Core and Sql) is built either way.
set(TALVENOR_GUI_FOLDERS art chrome print windows)

# Adds every subfolder of the calling folder that has a CMakeLists.txt, in name order; the
# GUI folders only when TALVENOR_GUI is on. The tests of the Qt folders carry the label qt
# (ctest -L qt, -LE qt). A subfolder with C++ sources but no CMakeLists.txt stops the configure step, so
# that no code is left out unnoticed.
function(talvenor_add_subfolders)
  file(GLOB _subfolders LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _subfolders)
  foreach(_d IN LISTS _subfolders)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_d})
      continue()
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/CMakeLists.txt)
      file(GLOB _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_d}/*.cpp)
      if(_sources)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${_d} has C++ sources but no CMakeLists.txt")
      endif()
      continue()
    endif()
    if(NOT TALVENOR_GUI AND _d IN_LIST TALVENOR_GUI_FOLDERS)
      message(STATUS "TALVENOR_GUI is OFF: ${CMAKE_CURRENT_SOURCE_DIR}/${_d} is not built")
      continue()
    endif()
    add_subdirectory(${_d})
    if(_d IN_LIST TALVENOR_QT_FOLDERS)
      set_property(DIRECTORY ${_d} APPEND PROPERTY LABELS qt)
    endif()
  endforeach()
endfunction()
