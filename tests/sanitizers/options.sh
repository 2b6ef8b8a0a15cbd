# shellcheck shell=bash
# Sourced by `tools/test --asan`: the sanitizer runtimes' options for the test processes, as
# `sanitizer_environment` (NAME=value words for env). Every report fails its test: AddressSanitizer
# and LeakSanitizer exit non-zero, UBSan halts at its first report.
#
# Each departure from the runtimes' defaults was measured with a program of Debian's Qt alone (no
# code of ours: a window with a line edit and a combo box and a web view loading about:blank, all
# destroyed before the end), built with the same -fsanitize=address,undefined.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

asan=(
  # Chromium inside libQt6WebEngineCore.so.6 frees an 88-byte object of its own with the sized
  # delete of a 24-byte type when a page is destroyed (both the new and the delete are in that
  # library). The check cannot be suppressed for one library only, so it is off for the process.
  new_delete_type_mismatch=0
  # See the driver preload below: it has to come before the runtime in the list of libraries.
  verify_asan_link_order=0
  detect_stack_use_after_return=1
  check_initialization_order=1
  strict_init_order=1
)
lsan=(
  suppressions="$here/lsan.supp"
  print_suppressions=0
)
ubsan=(
  halt_on_error=1
  print_stacktrace=1
)
sanitizer_environment=(
  "ASAN_OPTIONS=$(IFS=:; echo "${asan[*]}")"
  "LSAN_OPTIONS=$(IFS=:; echo "${lsan[*]}")"
  "UBSAN_OPTIONS=$(IFS=:; echo "${ubsan[*]}")"
)

# With no session bus, Qt's D-Bus thread lets libdbus fork to start one; the child of a process with
# many threads can find the sanitizer allocator's lock held by a thread that no longer exists there
# and waits for it for ever (seen: tests hanging at their first web view, 2 runs in 4). Nothing here
# needs a session bus, so libdbus is told there is none.
sanitizer_environment+=("DBUS_SESSION_BUS_ADDRESS=disabled:")

# Mesa's software GL driver, which Qt WebEngine loads for its shared GL context, is unloaded when
# the X connection closes, before the leak check; a buffer it holds in its own globals then counts
# as leaked, with a stack that has no module to suppress by. Kept loaded, the buffer is reachable
# and nothing is reported.
driver=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/dri/swrast_dri.so
if [ -f "$driver" ]; then
  sanitizer_environment+=("LD_PRELOAD=$driver")
fi
