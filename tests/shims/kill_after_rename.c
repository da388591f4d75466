/* A preload library for the tests that kill a program at a chosen moment of its work:
 * LD_PRELOAD=libkill_after_rename.so VOKT_KILL_AFTER_RENAMES=N runs the program until its
 * N-th successful rename, then ends it with SIGKILL right after that rename, as a power
 * switch or the OOM killer would. VOKT_KILL_AFTER_STEPS=N counts every step that takes a name
 * away instead: the renames, and the removals of files and folders. With
 * VOKT_KILL_RENAME_MATCH=text only the steps whose name (the new name of a rename, the name
 * removed otherwise, as the program passes it) contains text are counted. Without either
 * count nothing changes.
 * rename, renameat and renameat2 of the C library are counted (the exchange of two folders
 * and the renames that refuse to replace included); with VOKT_KILL_AFTER_STEPS also unlink,
 * unlinkat (files and folders), rmdir and remove (which the C library carries out inside, out
 * of this library's reach, so it is counted itself). A step that fails is not counted. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long stepsCounted;

static void afterStep(int result, const char* name, int isRename)
{
    if (result != 0)
        return;
    const char* limit = getenv("VOKT_KILL_AFTER_STEPS");
    if (!limit || !*limit) {
        limit = isRename ? getenv("VOKT_KILL_AFTER_RENAMES") : NULL;
        if (!limit || !*limit)
            return;
    }
    const char* match = getenv("VOKT_KILL_RENAME_MATCH");
    if (match && *match && (!name || !strstr(name, match)))
        return;
    if (++stepsCounted >= atol(limit))
        raise(SIGKILL);
}

/* The C library's function of the name, as declared. */
#define REAL(function) \
    static __typeof__(function)* real; \
    if (!real) \
        real = (__typeof__(function)*)dlsym(RTLD_NEXT, #function)

int rename(const char* oldName, const char* newName)
{
    REAL(rename);
    const int result = real(oldName, newName);
    afterStep(result, newName, 1);
    return result;
}

int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    REAL(renameat);
    const int result = real(oldFolder, oldName, newFolder, newName);
    afterStep(result, newName, 1);
    return result;
}

int renameat2(int oldFolder, const char* oldName, int newFolder, const char* newName, unsigned int flags)
{
    REAL(renameat2);
    const int result = real(oldFolder, oldName, newFolder, newName, flags);
    afterStep(result, newName, 1);
    return result;
}

int unlink(const char* name)
{
    REAL(unlink);
    const int result = real(name);
    afterStep(result, name, 0);
    return result;
}

int unlinkat(int folder, const char* name, int flags)
{
    REAL(unlinkat);
    const int result = real(folder, name, flags);
    afterStep(result, name, 0);
    return result;
}

int rmdir(const char* name)
{
    REAL(rmdir);
    const int result = real(name);
    afterStep(result, name, 0);
    return result;
}

int remove(const char* name)
{
    REAL(remove);
    const int result = real(name);
    afterStep(result, name, 0);
    return result;
}
