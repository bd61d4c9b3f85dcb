# TERMINAL_SANITIZE=address,undefined or thread builds everything with those sanitizers.
if(TERMINAL_SANITIZE)
  add_compile_options(-fsanitize=${TERMINAL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${TERMINAL_SANITIZE})
endif()
