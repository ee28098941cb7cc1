# COIN-OR CBC, the mixed-integer solver, with Clp under it (Debian:
# coinor-libcbc-dev). Defines Cbc::Cbc over the static libraries, as the
# other solvers here (quicker start of a static program), with what they use:
# bzip2, zlib, LAPACK and BLAS and, for those, the Fortran run time. A shared
# object such as the Python module (target property ZORVANE_SHARED_SOLVERS)
# links the shared libraries, as Debian's static ones are not
# position-independent.
find_path(Cbc_INCLUDE_DIR CbcModel.hpp PATH_SUFFIXES coin)
set(_cbc_parts CbcSolver Cbc Cgl OsiClp Clp Osi CoinUtils)
set(_cbc_libraries)
foreach(part IN LISTS _cbc_parts)
  find_library(Cbc_${part}_LIBRARY NAMES lib${part}.a ${part})
  find_library(Cbc_${part}_SHARED_LIBRARY NAMES lib${part}.so ${part})
  list(APPEND _cbc_libraries
    "$<IF:$<BOOL:$<TARGET_PROPERTY:ZORVANE_SHARED_SOLVERS>>,${Cbc_${part}_SHARED_LIBRARY},${Cbc_${part}_LIBRARY}>")
  list(APPEND _cbc_required Cbc_${part}_LIBRARY)
endforeach()
include(FindPackageHandleStandardArgs)
# What they use, as static archives too where there are any: a program that
# loads shared objects (zorvane-cli loads Graphviz) would otherwise load
# LAPACK, BLAS and the Fortran run time at every start.
foreach(use bz2 z lapack blas gfortran quadmath)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${use}.a
                  OUTPUT_VARIABLE _cbc_archive OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_cbc_archive}")
    find_library(_cbc_archive NAMES lib${use}.a)
  endif()
  if(_cbc_archive)
    list(APPEND _cbc_libraries "$<IF:$<BOOL:$<TARGET_PROPERTY:ZORVANE_SHARED_SOLVERS>>,${use},${_cbc_archive}>")
  else()
    list(APPEND _cbc_libraries ${use})
  endif()
  unset(_cbc_archive)
  unset(_cbc_archive CACHE)
endforeach()
find_package_handle_standard_args(Cbc REQUIRED_VARS ${_cbc_required} Cbc_INCLUDE_DIR)
if(Cbc_FOUND AND NOT TARGET Cbc::Cbc)
  add_library(Cbc::Cbc INTERFACE IMPORTED)
  set_target_properties(Cbc::Cbc PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${Cbc_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES "${_cbc_libraries};m")
endif()
