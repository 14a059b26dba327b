# Warnings are errors on our own code only; generated moc files and third-party headers are not ours.
# The test script turns them into errors; a plain build (another compiler, another optimisation
# level, where false warnings differ) only shows them.
option(VANTOREL_WERROR "Treat compiler warnings as errors" OFF)
set(VANTOREL_WARNING_FLAGS -Wall -Wextra)
if(VANTOREL_WERROR)
  list(APPEND VANTOREL_WARNING_FLAGS -Werror)
endif()
# Sanitizer reports end the program: a report that lets the run go on is easily missed.
set(VANTOREL_FUZZ_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

function(vantorel_warnings target)
  target_compile_options(${target} PRIVATE ${VANTOREL_WARNING_FLAGS})
  if(VANTOREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(VANTOREL_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link ${VANTOREL_FUZZ_SANITIZE_FLAGS})
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()
