# The platform contract (docs/platform-contract.md) on this platform's backend: one program, run
# in the fast suite on Linux and, built into the Windows and the web builds (DEMO_PLATFORM_TESTS),
# under Wine (tests/windows/conformance.sh) and in headless chromium (tests/web/conformance.sh). It
# has a main of its own: it is its own child.
add_executable(platform_conformance_tests ${CMAKE_CURRENT_LIST_DIR}/conformanceTests.cpp)
target_link_libraries(platform_conformance_tests PRIVATE DemoSystem::platform demosystem_internal SDL2::SDL2 GTest::gtest)
target_include_directories(platform_conformance_tests PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(platform_conformance_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
