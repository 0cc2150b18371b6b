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
# A static library of the suite, reachable by includes rooted at the
# repository top ("platform/base/wintypes.h").
#
# A platform facility (dvr_platform_<facility>, not a *_testing helper) is
# different: the platform keeps process-wide state (handles, windows and
# their queues, the clock, the profile cache), so the whole platform is ONE
# shared library, dvr_platform, that programs, libraries loaded at run time
# (Quorvel) and tests all share. A facility's name is an interface target
# over that library; its sources go to <name>_objects and what users of the
# facility need to compile (includes, options, outside packages) to
# <name>_usage. Adjust a facility's build through those two targets.
function(dvr_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT name MATCHES "^dvr_platform_[a-z0-9]+$" OR name MATCHES "_testing$")
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    return()
  endif()
  set(usage_deps)
  foreach(dep IN LISTS L_DEPS)
    if(dep MATCHES "^dvr_platform_[a-z0-9]+$" AND NOT dep MATCHES "_testing$")
      list(APPEND usage_deps ${dep}_usage)
    else()
      list(APPEND usage_deps ${dep})
    endif()
  endforeach()
  add_library(${name}_usage INTERFACE)
  target_include_directories(${name}_usage INTERFACE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_usage INTERFACE ${usage_deps})
  add_library(${name}_objects OBJECT ${L_SOURCES})
  target_link_libraries(${name}_objects PUBLIC ${name}_usage)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${name}_usage dvr_platform)
  set_property(GLOBAL APPEND PROPERTY DVR_PLATFORM_FACILITIES ${name})
endfunction()

# Called once after every folder: makes the one platform library from the
# facilities the folders declared.
function(dvr_finish_platform)
  get_property(facilities GLOBAL PROPERTY DVR_PLATFORM_FACILITIES)
  add_library(dvr_platform SHARED)
  set_target_properties(dvr_platform PROPERTIES OUTPUT_NAME DvrPlatform)
  foreach(facility IN LISTS facilities)
    target_link_libraries(dvr_platform PRIVATE ${facility}_objects)
    target_link_libraries(dvr_platform PUBLIC ${facility}_usage)
  endforeach()
endfunction()

# dvr_module(<target> NAME <FileName> SOURCES <files...> [DEPS <targets...>]
#            [OMIT <exported names...>])
# A library that the programs load by name at run time (LoadLibrary): a
# shared object <FileName>.so, placed beside the programs and tests that
# load it with dvr_module_beside. OMIT builds a variant that lacks those
# exported names (they stay in the code, hidden from the dynamic symbol
# table), for tests of a library that is refused.
function(dvr_module target)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;OMIT" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${M_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${M_DEPS})
  if(M_OMIT)
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
    list(JOIN M_OMIT "; " hidden)
    file(WRITE ${map} "{ global: *; local: ${hidden}; };\n")
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# dvr_module_beside(<executable target> <module targets...>)
# Keeps a copy of each module beside the executable (its program folder),
# refreshed whenever the module changes.
function(dvr_module_beside target)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(module IN LISTS ARGN)
    set(copy ${target}_has_${module})
    add_custom_target(${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}>
              $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:${module}>
      DEPENDS ${module} VERBATIM)
    add_dependencies(${target} ${copy})
  endforeach()
endfunction()
