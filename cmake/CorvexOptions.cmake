# Compiler options shared by every target of the tree.
option(CORVEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CORVEX_BUILD_BENCH "Build the Google Benchmark programs in bench/ folders" ON)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(CORVEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(CORVEX_CCACHE ccache)
if(CORVEX_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CORVEX_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CORVEX_CCACHE})
endif()
