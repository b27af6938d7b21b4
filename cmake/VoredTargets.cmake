# Helpers that keep each folder a library of its own, linking only what its layer may use.

# vored_library(<name> [DEPS <targets...>])
# Builds every .cpp below the calling folder into a static library; a folder without sources
# becomes an interface library so that its dependants link it all the same.
function(vored_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${VORED_GENERATED_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${VORED_GENERATED_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# vored_tests(<name> DIR <folder under tests/> LIBS <targets...> [SERIAL])
# One GoogleTest program per folder; each test becomes its own CTest entry, named by the index of
# its parameter (a parameter's printed bytes would change from build to build). SERIAL runs its
# tests alone, for tests whose deadlines a loaded machine would miss.
function(vored_tests name)
    cmake_parse_arguments(ARG "SERIAL" "DIR" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vored_testsupport GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "VORED_RESOURCE_DIR=${PROJECT_SOURCE_DIR}/resources"
                                    RUN_SERIAL ${ARG_SERIAL})
endfunction()

# vored_benchmark(<name> DIR <folder under bench/> LIBS <targets...>)
function(vored_benchmark name)
    cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
    if(NOT VORED_BUILD_BENCHMARKS)
        return()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
    # The test support names the program and keeps it out of the real home, as in the tests.
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vored_testsupport benchmark::benchmark
                                          benchmark::benchmark_main)
endfunction()
