# Compiler settings every Corvale target shares.
# CORVALE_SANITIZE: ON (or "address,undefined") for AddressSanitizer and the undefined-behaviour
# sanitizer, "address" for AddressSanitizer alone.
function(corvale_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion)
  if(CORVALE_SANITIZE STREQUAL "address")
    set(sanitizers address)
  elseif(CORVALE_SANITIZE)
    set(sanitizers address,undefined)
  endif()
  if(sanitizers)
    target_compile_options(${target} PRIVATE -fsanitize=${sanitizers} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${sanitizers})
  endif()
endfunction()
