/* Loaded into wine's 32-bit loader under qemu-i386, which takes the flag
   MAP_FIXED_NOREPLACE as a mere hint: a mapping asked for where memory is taken
   would land elsewhere, and wine would reserve the wrong memory. This mmap64
   passes the request on without the flag and, where the mapping did not land
   where it was asked to, undoes it and fails with EEXIST, as the kernel does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

typedef void *mmap_function(void *, size_t, int, int, int, off64_t);

void *mmap64(void *addr, size_t len, int prot, int flags, int fd, off64_t offset)
{
    static mmap_function *next;
    if (next == NULL)
        next = (mmap_function *)dlsym(RTLD_NEXT, "mmap64");
    if ((flags & MAP_FIXED_NOREPLACE) == 0)
        return next(addr, len, prot, flags, fd, offset);
    void *p = next(addr, len, prot, flags & ~MAP_FIXED_NOREPLACE, fd, offset);
    if (p != MAP_FAILED && p != addr) {
        munmap(p, len);
        errno = EEXIST;
        return MAP_FAILED;
    }
    return p;
}
