# Compiler options shared by every target of the tree.
option(CORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The benchmarks build on the tests' fixtures, so a build without tests has none.
include(CMakeDependentOption)
cmake_dependent_option(CORVEX_BUILD_BENCH "Build the Google Benchmark programs in bench/ folders" ON
                       "BUILD_TESTING" OFF)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(CORVEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# The test programs' own files (not the libraries they test, nor the test support libraries) are
# compiled without optimisation: most of their compile time went to optimising GoogleTest's
# expansions of the assertions, while the code under test keeps the build's optimisation.
set(CORVEX_TEST_COMPILE_OPTIONS "-O0" CACHE STRING "Compile options of the test programs' own files")

# The linker: lld, or else gold, links the programs several times faster than the default one, and
# a build links over a hundred programs.
option(CORVEX_FAST_LINKER "Link with lld or gold when either is installed" ON)
if(CORVEX_FAST_LINKER)
    include(CheckLinkerFlag)
    foreach(linker lld gold)
        check_linker_flag(CXX -fuse-ld=${linker} CORVEX_LINKER_${linker})
        if(CORVEX_LINKER_${linker})
            add_link_options(-fuse-ld=${linker})
            break()
        endif()
    endforeach()
endif()

find_program(CORVEX_CCACHE ccache)
if(CORVEX_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CORVEX_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CORVEX_CCACHE})
endif()
