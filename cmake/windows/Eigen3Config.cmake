# Eigen for the Windows build: the building machine's headers (see HeaderOnlyLibrary.cmake), whose
# include folder is eigen3/ (#include <Eigen/Dense>).
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnlyLibrary.cmake)
quillane_header_only_library(Eigen3::Eigen eigen3)
set_target_properties(Eigen3::Eigen PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/header-only-libraries/eigen3)
