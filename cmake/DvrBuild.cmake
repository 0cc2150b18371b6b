# Compiler settings, sanitizers, ccache and the helpers every folder uses.

find_program(DVR_CCACHE ccache)
if(DVR_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${DVR_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${DVR_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
if(DVR_WERROR)
  add_compile_options(-Werror)
endif()

if(DVR_SANITIZE AND DVR_TSAN)
  message(FATAL_ERROR "DVR_SANITIZE and DVR_TSAN exclude each other")
endif()
if(DVR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(DVR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

if(DVR_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# dvr_test(<name> LABEL <deliverable> SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary per folder; each case runs in its own temporary
# system root (see platform/testing).
function(dvr_test name)
  if(NOT DVR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} dvr_test_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 300)
endfunction()

# dvr_library(<name> SOURCES <files...> [DEPS <targets...>])
# A static library of the platform or the suite, reachable by includes
# rooted at the repository top ("platform/base/wintypes.h").
function(dvr_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()
