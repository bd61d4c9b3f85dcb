# Warnings are errors everywhere, so that CI and every developer see the same build.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wshadow -Werror)
  # GCC 12 at -O3 (the package's Release build) warns of an overlap inside libstdc++'s own
  # "literal" + std::string that cannot happen (GCC bug 105329): that one warning is off, on
  # GCC 12 only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
  endif()
elseif(MSVC)
  add_compile_options(/W4 /WX)
endif()
