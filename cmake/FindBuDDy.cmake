# BuDDy, the BDD package (Debian: libbdd-dev). Defines BuDDy::BuDDy, the
# static library where there is one (quicker start of a static program); a
# shared object such as the Python module (target property
# ZORVANE_SHARED_SOLVERS) links the shared one, as Debian's static one is
# not position-independent.
find_path(BuDDy_INCLUDE_DIR bdd.h)
find_library(BuDDy_LIBRARY NAMES libbdd.a bdd)
find_library(BuDDy_SHARED_LIBRARY NAMES libbdd.so bdd)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(BuDDy REQUIRED_VARS BuDDy_LIBRARY BuDDy_INCLUDE_DIR)
if(BuDDy_FOUND AND NOT TARGET BuDDy::BuDDy)
  add_library(BuDDy::BuDDy INTERFACE IMPORTED)
  set_target_properties(BuDDy::BuDDy PROPERTIES
    INTERFACE_LINK_LIBRARIES
      "$<IF:$<BOOL:$<TARGET_PROPERTY:ZORVANE_SHARED_SOLVERS>>,${BuDDy_SHARED_LIBRARY},${BuDDy_LIBRARY}>"
    INTERFACE_INCLUDE_DIRECTORIES ${BuDDy_INCLUDE_DIR})
endif()
