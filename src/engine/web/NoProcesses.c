/* The page starts no other program: a process the engine would spawn (the desktop's browser
   opener) fails with ENOSYS, and the caller logs it. Addresses open in a new tab instead
   (WebPage.cpp). */
#include <errno.h>
#include <spawn.h>

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    (void)pid; (void)file; (void)actions; (void)attributes; (void)argv; (void)envp;
    return ENOSYS;
}
