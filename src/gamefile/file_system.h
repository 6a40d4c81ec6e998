#pragma once
// Reading a file whole. Every file operation of the program calls the C library directly; the
// tests make any of them fail, or stop the program at any of them, by putting their own calls in
// front of the C library's (tests/reliability/preload).

#include <string>

// Reads everything from fd into content, going on after interruptions; 0, or the errno of a
// failure.
int ReadRest(int fd, std::string& content);
