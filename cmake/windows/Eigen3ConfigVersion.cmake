# The version of the building machine's Eigen, which the Windows build compiles.
include(/usr/share/eigen3/cmake/Eigen3ConfigVersion.cmake)
