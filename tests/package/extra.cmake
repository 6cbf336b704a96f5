# The package tests run cpack on this build, then build examples/minimal against the unpacked
# .deb with this build's compiler; they share the end-to-end tests' process helpers.
target_sources(test_package PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e/process.cpp)
target_include_directories(test_package PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
target_compile_definitions(test_package PRIVATE VELVIX_CPACK="${CMAKE_CPACK_COMMAND}"
                           VELVIX_CMAKE="${CMAKE_COMMAND}" VELVIX_CXX="${CMAKE_CXX_COMPILER}")
