/* A preload library for the tests that kill a program at a chosen moment of its work:
 * LD_PRELOAD=libkill_after_rename.so VOKT_KILL_AFTER_RENAMES=N runs the program until its
 * N-th successful rename, then ends it with SIGKILL right after that rename, as a power
 * switch or the OOM killer would. With VOKT_KILL_RENAME_MATCH=text only renames whose new
 * name (as the program passes it) contains text are counted. Without VOKT_KILL_AFTER_RENAMES
 * nothing changes.
 * rename, renameat and renameat2 of the C library are counted (the exchange of two folders
 * and the renames that refuse to replace included); a rename that fails is not. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long renamesCounted;

static void afterRename(int result, const char* newName)
{
    const char* limit = getenv("VOKT_KILL_AFTER_RENAMES");
    if (result != 0 || !limit || !*limit)
        return;
    const char* match = getenv("VOKT_KILL_RENAME_MATCH");
    if (match && *match && (!newName || !strstr(newName, match)))
        return;
    if (++renamesCounted >= atol(limit))
        raise(SIGKILL);
}

int rename(const char* oldName, const char* newName)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int result = real(oldName, newName);
    afterRename(result, newName);
    return result;
}

int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    static int (*real)(int, const char*, int, const char*);
    if (!real)
        real = (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    const int result = real(oldFolder, oldName, newFolder, newName);
    afterRename(result, newName);
    return result;
}

int renameat2(int oldFolder, const char* oldName, int newFolder, const char* newName, unsigned int flags)
{
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    const int result = real(oldFolder, oldName, newFolder, newName, flags);
    afterRename(result, newName);
    return result;
}
