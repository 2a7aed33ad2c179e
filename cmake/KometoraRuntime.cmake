# kometora_static_runtime(<target>) links the MinGW runtime into a Windows
# program that runs on its own under Wine (test programs, tools), so that
# it starts without DLLs beside it. The installed program and the bare Qt
# program are left alone: they share the runtime DLLs with Qt. Elsewhere
# nothing changes.
function(kometora_static_runtime ATarget)
  if(WIN32)
    target_link_options(${ATarget} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()
