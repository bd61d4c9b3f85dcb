# Warnings are errors everywhere, so that CI and every developer see the same build.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wshadow -Werror)
elseif(MSVC)
  add_compile_options(/W4 /WX)
endif()
