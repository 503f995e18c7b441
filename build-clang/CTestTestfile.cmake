# CMake generated Testfile for 
# Source directory: /work/wt-core
# Build directory: /work/wt-core/build-clang
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/wt-core/build-clang/quendral_tests[1]_include.cmake")
