#pragma once

// A program on a new pseudo-terminal, as plain functions over integers and pointers. They keep no
// state: the caller holds the master descriptor and the child's process id. Callable from any
// thread; one descriptor is used by one thread at a time.
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// Starts `path` with the NUL-separated argument block (count entries, the program name first)
// on a terminal of columns x rows (0 gives 80 x 24), with the environment block's NAME=value
// entries added to the inherited environment and TERM=xterm-256color. Everything the child
// needs is built before the fork, so the child only executes. Returns the non-blocking master
// descriptor, or -1; a program that cannot run ends with status 127.
int32_t cpty_spawn(const char* path, const char* argumentBlock, size_t argumentBlockLength, int32_t argumentCount,
                   uint16_t columns, uint16_t rows, int32_t* childPid, const char* environmentBlock,
                   size_t environmentBlockLength, int32_t environmentCount);
// Bytes read; 0 at end of file; -1 when nothing can be read now; -2 on any other error.
int32_t cpty_read(int32_t fd, char* buffer, size_t capacity);
// Bytes written: all, or fewer when the terminal would block; 0 for nothing to write; -1 on error.
ssize_t cpty_write(int32_t fd, const char* bytes, size_t count);
// Sets the window size and sends the child SIGWINCH; 0 on success, else -1.
int32_t cpty_resize(int32_t fd, uint16_t columns, uint16_t rows, int32_t childPid);
int32_t cpty_signal(int32_t childPid, int32_t signalNumber);
// Signals the process group the child leads: it starts a session of its own, so what it starts
// without leaving that group (background jobs, nohup) gets the signal too, also after the child
// itself has ended. 0 when any of the group was signalled, else -1.
int32_t cpty_signal_group(int32_t childPid, int32_t signalNumber);
// The child's status code (exit status, or 128 + signal), -2 while it runs, -1 on error.
int32_t cpty_wait(int32_t childPid);
// The same, waiting until the child has ended.
int32_t cpty_wait_blocking(int32_t childPid);
int32_t cpty_close(int32_t fd);

#ifdef __cplusplus
}
#endif
