"""The loopback peers that the bench, the soak and the demo's stand-in run the client against: an
HTTP/1.1 server that records what reaches it (http_server), Debian's tinyproxy (tinyproxy), an X
server of its own (xvfb), the environment of a child that runs the web engine (engine), the memory
of a process tree (processes) and the loopback endpoints of cmake/loopback_endpoints.cmake
(endpoints). Import them as `peers.<module>` with tools/ on sys.path."""
