# A checked build: AddressSanitizer and UndefinedBehaviorSanitizer on every target of the project
# (the program, its generators and all tests). Qt and the system libraries stay as they are.
option(ORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ORVANE_SANITIZE)
  set(ORVANE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${ORVANE_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
