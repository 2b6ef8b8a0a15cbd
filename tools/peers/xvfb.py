"""An X server of its own for a run: Xvfb at 1280x1024x24, the display number chosen by Xvfb."""

import os
import select
import subprocess
import time

from peers.processes import end


class Xvfb:
    def __init__(self):
        r, w = os.pipe()
        self._proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([r], [], [], 0.5)
            if ready:
                chunk = os.read(r, 16)
                if not chunk:
                    break
                number += chunk
        os.close(r)
        if not number.strip():
            self._proc.kill()
            raise SystemExit("Xvfb does not start (is xvfb installed?)")
        self.display = ":" + number.decode().strip()

    def stop(self):
        end(self._proc)
